#include "repair/wave_rewrite.h"

#include <vector>

#include "core/limits.h"
#include "platform/errors.h"
#include "repair/wave_header.h"
#include "report/grouped_number.h"
#include "report/repair_texts.h"
#include "report/report_log.h"

namespace {

// Large sequential reads and writes; the block is touched only by a rewrite.
constexpr uint32_t kCopyBlockSize = 256 * 1024;

constexpr uint64_t kLargestAudio = 0x7FFFFFFFu - kWaveHeaderSize;

bool copyAudio(FileHandle source, const WaveLayout& layout, FileHandle draft) {
    std::vector<uint8_t> owned(kCopyBlockSize);
    uint8_t* block = owned.data();
    uint8_t header[kWaveHeaderSize];
    canonicalWaveHeader(static_cast<uint32_t>(layout.dataSize), header);
    uint32_t moved = 0;
    uint64_t position = 0;
    if (!systemCalls->writeFile(draft, header, sizeof header, &moved) || moved != sizeof header ||
        !systemCalls->seekFile(source, static_cast<int64_t>(layout.dataOffset), SeekOrigin::kBegin, &position) ||
        position != layout.dataOffset) {
        return false;
    }
    for (uint64_t left = layout.dataSize; left > 0;) {
        uint32_t count = left < kCopyBlockSize ? static_cast<uint32_t>(left) : kCopyBlockSize;
        if (!systemCalls->readFile(source, block, count, &moved) || moved != count) return false;
        if (!systemCalls->writeFile(draft, block, count, &moved) || moved != count) return false;
        left -= count;
    }
    return systemCalls->flushFile(draft);
}

}  // namespace

bool writeCanonicalDraft(FileHandle source, const WaveLayout& layout, const std::string& folder, const char* draft,
                         ReportSink& report) {
    if (layout.dataSize > kLargestAudio) {
        appendReport(report, kErrorMoreAudioThanCdTrack);
        return false;
    }
    uint64_t needed = layout.dataSize + kWaveHeaderSize;
    uint64_t free = 0;
    if (!systemCalls->freeSpace(folder.c_str(), &free)) {
        reportError(report, kErrorCannotFindFreeSpace);
        return false;
    }
    if (free < needed) {
        char grouped[kGroupedNumberSize];
        formatGrouped(needed, grouped);
        appendReport(report, kErrorRewriteNeedsFreeSpace,
                     grouped);
        return false;
    }
    std::string path = folder + draft;
    FileHandle file = systemCalls->createOrReplace(path.c_str());
    if (file == kNoFile) {
        reportError(report, kErrorCannotCreate, draft);
        return false;
    }
    bool copied = copyAudio(source, layout, file);
    uint32_t code = lastErrorCode();
    systemCalls->closeFile(file);
    if (copied) return true;
    systemCalls->removeFile(path.c_str());
    setLastErrorCode(code);
    reportError(report, kErrorRewriteFailed);
    return false;
}
