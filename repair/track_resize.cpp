#include "repair/track_resize.h"

#include "platform/errors.h"
#include "platform/system_calls.h"
#include "repair/wave_header.h"
#include "report/repair_texts.h"
#include "report/report_log.h"

namespace {

constexpr uint32_t kZeroBlockSize = 4096;

// The only source of the bytes that extend a file.
const uint8_t zeroBlock[kZeroBlockSize] = {};

// Sizes are signed 32-bit here; a longer file could be cut short by a size
// that wrapped, so it is not touched at all.

// The offset of a positioned write is its own position check.
bool writeSizeField(FileHandle file, uint32_t offset, uint32_t value) {
    uint8_t bytes[4];
    storeLittleEndian32(bytes, value);
    uint32_t transferred = 0;
    return systemCalls->writeAt(file, offset, bytes, sizeof bytes, &transferred) && transferred == sizeof bytes;
}

bool writeZeros(FileHandle file, uint64_t from, uint64_t count) {
    uint64_t transferred = 0;
    return systemCalls->writeRepeatedAt(file, from, zeroBlock, kZeroBlockSize, count, &transferred) &&
           transferred == count;
}

// Undoes what a failed resize did, in the reverse order, so that every state
// on the way back is one the header check recognises: the length first (the
// fields then still describe the target), then the RIFF size, then the data
// size. Best effort: what fails here stays for the next run to finish.
void putBack(FileHandle file, uint32_t originalSize, bool sizeFieldsWritten) {
    uint64_t size = 0;
    if (systemCalls->fileSize(file, &size) && size != originalSize &&
        !systemCalls->setFileLength(file, originalSize)) {
        return;
    }
    if (sizeFieldsWritten && writeSizeField(file, kRiffSizeOffset, originalSize - 8)) {
        writeSizeField(file, kDataSizeOffset, originalSize - kWaveHeaderSize);
    }
}

int resizeFile(FileHandle file, int32_t targetSize, bool waveHeader, ReportSink& report) {
    int32_t smallest = waveHeader ? kWaveHeaderSize : 0;
    if (targetSize < smallest) {
        appendReport(report, kErrorSizeOutsideRange,
                     targetSize, smallest);
        return 0;
    }
    // The size is taken before anything is written, so that a file this
    // program cannot handle is refused untouched.
    uint64_t size = 0;
    bool sized = systemCalls->fileSize(file, &size);
    if (sized && size > kLargestResizableFile) {
        appendReport(report, kErrorTooLargeToResize);
        return 0;
    }
    uint32_t current = static_cast<uint32_t>(size);
    uint32_t target = static_cast<uint32_t>(targetSize);
    bool done = sized;
    bool fieldsWritten = false;
    if (done && waveHeader) {
        // The data size first: a stop between the two writes leaves a header
        // whose RIFF size still fits the file, and whose data chunk simply
        // ends at the target, which the repair brings the file to.
        fieldsWritten = done = writeSizeField(file, kDataSizeOffset, target - kWaveHeaderSize);
        done = done && writeSizeField(file, kRiffSizeOffset, target - 8);
    }
    if (done) {
        done = target > current ? writeZeros(file, current, target - current)
                                : systemCalls->setFileLength(file, target);
    }
    if (!done) {
        uint32_t code = lastErrorCode();
        if (sized) putBack(file, current, fieldsWritten);
        setLastErrorCode(code);
        reportError(report, kErrorResizeFailed);
    }
    return done ? 1 : 0;
}

}  // namespace

int resizeTrackFile(FileHandle file, int32_t targetSize, ReportSink& report) {
    return resizeFile(file, targetSize, false, report);
}

int resizeWaveFile(FileHandle file, int32_t targetSize, ReportSink& report) {
    return resizeFile(file, targetSize, true, report);
}

int zeroFileRange(FileHandle file, uint64_t from, uint64_t to, ReportSink& report) {
    if (writeZeros(file, from, to - from)) return 1;
    reportError(report, kErrorResizeFailed);
    return 0;
}
