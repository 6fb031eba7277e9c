#include "repair/data_track_check.h"

#include <cstring>
#include <vector>

#include "core/sparse_read.h"
#include "repair/track_resize.h"

namespace {

constexpr uint32_t kReadBlockSize = 64 * 1024;

// The count guards the compare: a file shorter than 12 bytes leaves the rest of the caller's
// buffer unset.
bool startsLikeWave(const uint8_t* bytes, uint32_t count) {
    return count >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

// Counts the bytes from offset to the end of the file that are not zero.
// Only what the file has written is read: a sparse file's holes are zeros.
Attempt countNonZero(const SystemCalls& system, FileHandle file, uint64_t offset, uint64_t size, uint64_t* nonZero) {
    std::vector<uint8_t> owned(kReadBlockSize);
    uint8_t* block = owned.data();
    *nonZero = 0;
    while (offset < size) {
        uint64_t dataStart = 0, dataEnd = 0;
        Attempt sought = nextDataRun(system, file, offset, size, &dataStart, &dataEnd);
        if (!sought) return sought;
        if (dataStart >= size) return Attempt{};
        for (uint64_t at = dataStart; at < dataEnd;) {
            uint32_t wanted = static_cast<uint32_t>(dataEnd - at < kReadBlockSize ? dataEnd - at : kReadBlockSize);
            uint32_t got = 0;
            SystemResult read = system.readFile(file, block, wanted, &got);
            if (!read) return Attempt::of(read);
            if (got == 0) return Attempt{};
            for (uint32_t i = 0; i < got; ++i) *nonZero += block[i] != 0;
            at += got;
        }
        offset = dataEnd;
    }
    return Attempt{};
}

}  // namespace

DataCheck dataTrackMayChange(const RunContext& run, FileHandle file, uint32_t targetSize, DataCuts cuts,
                             uint32_t* errorCode) {
    const SystemCalls& system = run.system;
    uint64_t size = 0;
    uint8_t start[12];
    uint32_t got = 0;
    uint64_t nonZero = 0;
    // A file the resize cannot take is refused by it, unread: reading it
    // through could take minutes for nothing.
    Attempt read = Attempt::of(system.fileSize(file, &size));
    if (read) read = Attempt::of(system.readFile(file, start, sizeof start, &got));
    if (read && size > targetSize && size <= kLargestResizableFile) {
        read = countNonZero(system, file, targetSize, size, &nonZero);
    }
    if (!read) {
        run.tell(event::CannotReadDataTrack{read.errorCode});
        if (errorCode != nullptr) *errorCode = read.errorCode;
        return DataCheck::kCannotRead;
    }
    if (startsLikeWave(start, got)) {
        run.tell(event::WaveInDataTrackPlace{});
        return DataCheck::kWaveInDataSlot;
    }
    if (nonZero == 0 || cuts == DataCuts::kAllowed) return DataCheck::kMayChange;
    run.tell(event::DataCutWouldLoseData{.cutTo = targetSize, .bytesCut = size - targetSize, .notZero = nonZero});
    return DataCheck::kCutWouldLoseData;
}
