#include "repair/track_resize.h"

#include "platform/system_calls.h"
#include "repair/wave_header.h"
#include "report/report_log.h"

namespace {

constexpr uint32_t kZeroBlockSize = 4096;

// The only source of the bytes that extend a file.
const uint8_t zeroBlock[kZeroBlockSize] = {};

// Sizes are signed 32-bit here; a longer file could be cut short by a size
// that wrapped, so it is not touched at all.
constexpr uint64_t kLargestFile = 0x7FFFFFFF;

bool moveTo(FileHandle file, int64_t distance, SeekOrigin origin, uint64_t expected) {
    uint64_t position;
    return systemCalls->seekFile(file, distance, origin, &position) && position == expected;
}

bool writeExactly(FileHandle file, const void* data, uint32_t count) {
    uint32_t transferred = 0;
    return systemCalls->writeFile(file, data, count, &transferred) && transferred == count;
}

bool writeSizeField(FileHandle file, uint32_t offset, uint32_t value) {
    uint8_t bytes[4];
    storeLittleEndian32(bytes, value);
    return moveTo(file, offset, SeekOrigin::kBegin, offset) && writeExactly(file, bytes, sizeof bytes);
}

bool extendWithZeros(FileHandle file, uint32_t currentSize, uint32_t targetSize) {
    if (!moveTo(file, 0, SeekOrigin::kEnd, currentSize)) return false;
    uint32_t remaining = targetSize - currentSize;
    for (; remaining > kZeroBlockSize; remaining -= kZeroBlockSize) {
        if (!writeExactly(file, zeroBlock, kZeroBlockSize)) return false;
    }
    return writeExactly(file, zeroBlock, remaining);
}

bool cutAt(FileHandle file, uint32_t targetSize) {
    return moveTo(file, targetSize, SeekOrigin::kBegin, targetSize) && systemCalls->setEndOfFile(file);
}

int resizeFile(const char* name, int32_t targetSize, bool waveHeader) {
    int32_t smallest = waveHeader ? kWaveHeaderSize : 0;
    if (targetSize < smallest) {
        appendReport("Error:\tThe size %d is outside %d to 2,147,483,647 bytes; the file was left unchanged.\r\n",
                     targetSize, smallest);
        return 0;
    }
    FileHandle file = systemCalls->openForWriting(name);
    if (file == kNoFile) {
        reportError("Error:\tCannot open for updating : ");
        return 0;
    }
    // The size is taken before anything is written, so that a file this
    // program cannot handle is refused untouched.
    uint64_t size = 0;
    bool sized = systemCalls->fileSize(file, &size);
    if (sized && size > kLargestFile) {
        systemCalls->closeFile(file);
        appendReport("Error:\tFiles of 2 GiB or more cannot be resized; the file was left unchanged.\r\n");
        return 0;
    }
    uint32_t current = static_cast<uint32_t>(size);
    uint32_t target = static_cast<uint32_t>(targetSize);
    bool done = sized;
    if (done && waveHeader) {
        done = writeSizeField(file, kRiffSizeOffset, target - 8) &&
               writeSizeField(file, kDataSizeOffset, target - kWaveHeaderSize);
    }
    if (done) done = target > current ? extendWithZeros(file, current, target) : cutAt(file, target);
    if (!done) reportError("Error:\tResize operation failed : ");
    systemCalls->closeFile(file);
    return done ? 1 : 0;
}

}  // namespace

int resizeTrackFile(const char* name, int32_t targetSize) { return resizeFile(name, targetSize, false); }

int resizeWaveFile(const char* name, int32_t targetSize) { return resizeFile(name, targetSize, true); }
