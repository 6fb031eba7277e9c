#include "repair/track_resize.h"

#include "core/little_endian.h"

#include "repair/wave_header.h"

namespace {

constexpr uint32_t kZeroBlockSize = 4096;

// The only source of the bytes that extend a file.
const uint8_t zeroBlock[kZeroBlockSize] = {};

// Sizes are signed 32-bit here; a longer file could be cut short by a size
// that wrapped, so it is not touched at all.

// The offset of a positioned write is its own position check.
Attempt writeSizeField(const SystemCalls& system, FileHandle file, uint32_t offset, uint32_t value) {
    uint8_t bytes[4];
    storeLittleEndian32(bytes, value);
    uint32_t transferred = 0;
    return Attempt::moved(system.writeAt(file, offset, bytes, sizeof bytes, &transferred), &transferred, sizeof bytes);
}

Attempt writeZeros(const SystemCalls& system, FileHandle file, uint64_t from, uint64_t count) {
    uint64_t transferred = 0;
    return Attempt::moved(system.writeRepeatedAt(file, from, zeroBlock, kZeroBlockSize, count, &transferred),
                          &transferred, count);
}

// Undoes what a failed resize did, in the reverse order, so that every state
// on the way back is one the header check recognises: the length first (the
// fields then still describe the target), then the RIFF size, then the data
// size. Best effort: what fails here stays for the next run to finish.
void putBack(const SystemCalls& system, FileHandle file, uint32_t originalSize, bool sizeFieldsWritten) {
    uint64_t size = 0;
    if (system.fileSize(file, &size) && size != originalSize && !system.setFileLength(file, originalSize)) {
        return;
    }
    if (sizeFieldsWritten && writeSizeField(system, file, kRiffSizeOffset, originalSize - 8)) {
        (void)writeSizeField(system, file, kDataSizeOffset, originalSize - kWaveHeaderSize);
    }
}

int resizeFile(const RunContext& run, FileHandle file, int32_t targetSize, bool waveHeader, uint32_t* errorCode) {
    const SystemCalls& system = run.system;
    int32_t smallest = waveHeader ? kWaveHeaderSize : 0;
    if (targetSize < smallest) {
        run.tell(event::SizeOutsideRange{.asked = targetSize, .smallest = smallest});
        return 0;
    }
    // The size is taken before anything is written, so that a file this
    // program cannot handle is refused untouched.
    uint64_t size = 0;
    Attempt done = Attempt::of(system.fileSize(file, &size));
    bool sized = done.done;
    if (sized && size > kLargestResizableFile) {
        run.tell(event::TooLargeToResize{});
        return 0;
    }
    uint32_t current = static_cast<uint32_t>(size);
    uint32_t target = static_cast<uint32_t>(targetSize);
    bool fieldsWritten = false;
    if (done && waveHeader) {
        // The data size first: a stop between the two writes leaves a header
        // whose RIFF size still fits the file, and whose data chunk simply
        // ends at the target, which the repair brings the file to.
        done = writeSizeField(system, file, kDataSizeOffset, target - kWaveHeaderSize);
        fieldsWritten = done.done;
        if (done) done = writeSizeField(system, file, kRiffSizeOffset, target - 8);
    }
    if (done) {
        done = target > current ? writeZeros(system, file, current, target - current)
                                : Attempt::of(system.setFileLength(file, target));
    }
    if (!done) {
        if (sized) putBack(system, file, current, fieldsWritten);
        run.tell(event::ResizeFailed{done.errorCode});
        if (errorCode != nullptr) *errorCode = done.errorCode;
    }
    return done ? 1 : 0;
}

}  // namespace

int resizeTrackFile(const RunContext& run, FileHandle file, int32_t targetSize, uint32_t* errorCode) {
    return resizeFile(run, file, targetSize, false, errorCode);
}

int resizeWaveFile(const RunContext& run, FileHandle file, int32_t targetSize, uint32_t* errorCode) {
    return resizeFile(run, file, targetSize, true, errorCode);
}

int zeroFileRange(const RunContext& run, FileHandle file, uint64_t from, uint64_t to, uint32_t* errorCode) {
    Attempt zeroed = writeZeros(run.system, file, from, to - from);
    if (zeroed) return 1;
    run.tell(event::ResizeFailed{zeroed.errorCode});
    if (errorCode != nullptr) *errorCode = zeroed.errorCode;
    return 0;
}
