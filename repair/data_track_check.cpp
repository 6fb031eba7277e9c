#include "repair/data_track_check.h"

#include <cstring>
#include <vector>

#include "platform/system_calls.h"
#include "report/grouped_number.h"
#include "report/repair_texts.h"
#include "report/report_log.h"
#include "repair/track_resize.h"

namespace {

constexpr uint32_t kReadBlockSize = 64 * 1024;

bool startsLikeWave(const uint8_t* bytes, uint32_t count) {
    return count >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

// Counts the bytes from offset to the end of the file that are not zero.
// Only what the file has written is read: a sparse file's holes are zeros.
bool countNonZero(FileHandle file, uint64_t offset, uint64_t size, uint64_t* nonZero) {
    std::vector<uint8_t> owned(kReadBlockSize);
    uint8_t* block = owned.data();
    *nonZero = 0;
    while (offset < size) {
        uint64_t dataStart = 0, dataEnd = 0, position = 0;
        if (!systemCalls->seekFile(file, static_cast<int64_t>(offset), SeekOrigin::kNextData, &dataStart)) return false;
        if (dataStart >= size) return true;
        if (!systemCalls->seekFile(file, static_cast<int64_t>(dataStart), SeekOrigin::kNextHole, &dataEnd) ||
            !systemCalls->seekFile(file, static_cast<int64_t>(dataStart), SeekOrigin::kBegin, &position) ||
            position != dataStart) {
            return false;
        }
        if (dataEnd > size) dataEnd = size;
        for (uint64_t at = dataStart; at < dataEnd;) {
            uint32_t wanted = static_cast<uint32_t>(dataEnd - at < kReadBlockSize ? dataEnd - at : kReadBlockSize);
            uint32_t got = 0;
            if (!systemCalls->readFile(file, block, wanted, &got)) return false;
            if (got == 0) return true;
            for (uint32_t i = 0; i < got; ++i) *nonZero += block[i] != 0;
            at += got;
        }
        offset = dataEnd;
    }
    return true;
}

}  // namespace

DataCheck dataTrackMayChange(FileHandle file, uint32_t targetSize, DataCuts cuts, ReportSink& report) {
    uint64_t size = 0;
    uint8_t start[12];
    uint32_t got = 0;
    uint64_t nonZero = 0;
    // A file the resize cannot take is refused by it, unread: reading it
    // through could take minutes for nothing.
    bool read = systemCalls->fileSize(file, &size) && systemCalls->readFile(file, start, sizeof start, &got) &&
                (size <= targetSize || size > kLargestResizableFile || countNonZero(file, targetSize, size, &nonZero));
    if (!read) {
        reportError(report, kErrorCannotReadDataTrack);
        return DataCheck::kCannotRead;
    }
    if (startsLikeWave(start, got)) {
        appendReport(report, kErrorWaveInDataTrackPlace);
        return DataCheck::kWaveInDataSlot;
    }
    if (nonZero == 0 || cuts == DataCuts::kAllowed) return DataCheck::kMayChange;
    char target[kGroupedNumberSize], cut[kGroupedNumberSize], data[kGroupedNumberSize];
    formatGrouped(targetSize, target);
    formatGrouped(size - targetSize, cut);
    formatGrouped(nonZero, data);
    appendReport(report, kErrorDataCutWouldLoseData,
                 target, cut, data);
    return DataCheck::kCutWouldLoseData;
}
