#include "repair/wave_rewrite.h"

#include <vector>

#include "core/limits.h"
#include "repair/wave_header.h"

namespace {

// Large sequential reads and writes; the block is touched only by a rewrite.
constexpr uint32_t kCopyBlockSize = 256 * 1024;

// 2,147,483,603 bytes, so that header and audio together stay within 0x7FFFFFFF and the size
// survives the 32-bit cast in copyAudio.
constexpr uint64_t kLargestAudio = 0x7FFFFFFFu - kWaveHeaderSize;

Attempt copyAudio(const SystemCalls& system, FileHandle source, const WaveLayout& layout, FileHandle draft) {
    std::vector<uint8_t> owned(kCopyBlockSize);
    uint8_t* block = owned.data();
    uint8_t header[kWaveHeaderSize];
    canonicalWaveHeader(static_cast<uint32_t>(layout.dataSize), header);
    uint32_t moved = 0;
    uint64_t position = 0;
    Attempt step = Attempt::moved(system.writeFile(draft, header, sizeof header, &moved), &moved, sizeof header);
    if (step) {
        SystemResult sought = system.seekFile(source, static_cast<int64_t>(layout.dataOffset), SeekOrigin::kBegin,
                                              &position);
        step = Attempt::of(sought, position == layout.dataOffset);
    }
    // 600,000 bytes go as blocks of 262,144, 262,144 and 75,712. A failed step ends the loop; with
    // no audio the draft is the header alone.
    for (uint64_t left = layout.dataSize; step && left > 0;) {
        uint32_t count = left < kCopyBlockSize ? static_cast<uint32_t>(left) : kCopyBlockSize;
        step = Attempt::moved(system.readFile(source, block, count, &moved), &moved, count);
        if (step) step = Attempt::moved(system.writeFile(draft, block, count, &moved), &moved, count);
        left -= count;
    }
    return step ? Attempt::of(system.flushFile(draft)) : step;
}

}  // namespace

Attempt writeCanonicalDraft(const RunContext& run, FileHandle source, const WaveLayout& layout,
                            const std::string& folder, const char* draft) {
    if (layout.dataSize > kLargestAudio) {
        run.tell(event::MoreAudioThanCdTrack{});
        return Attempt{false, 0};
    }
    uint64_t needed = layout.dataSize + kWaveHeaderSize;
    uint64_t free = 0;
    SystemResult measured = run.system.freeSpace(folder.c_str(), &free);
    if (!measured) {
        run.tell(event::CannotFindFreeSpace{measured.code});
        return Attempt::of(measured);
    }
    if (free < needed) {
        run.tell(event::RewriteNeedsFreeSpace{needed});
        return Attempt{false, 0};
    }
    std::string path = folder + draft;
    FileHandle file = kNoFile;
    SystemResult created = run.system.createOrReplace(path.c_str(), &file);
    if (!created) {
        run.tell(event::CannotCreate{draft, created.code});
        return Attempt::of(created);
    }
    Attempt copied = copyAudio(run.system, source, layout, file);
    run.system.closeFile(file);
    if (copied) return copied;
    (void)run.system.removeFile(path.c_str());
    run.tell(event::RewriteFailed{copied.errorCode});
    return copied;
}
