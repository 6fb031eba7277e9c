#include "work/dat_load.h"

#include <string>

DatLoad loadDat(const SystemCalls& system, const char* path, DatKept kept) {
    DatLoad dat;
    FileStatus status;
    SystemResult looked = system.fileStatus(path, &status);
    if (!looked) {
        dat.error = DatLoadError::kCannotLook;
        dat.errorCode = looked.code;
        return dat;
    }
    dat.kind = status.kind;
    dat.size = status.size;
    if (status.kind != FileKind::kRegular) {
        dat.error = DatLoadError::kNotAFile;
        return dat;
    }
    if (status.size > kLargestDat) {
        dat.error = DatLoadError::kTooLarge;
        return dat;
    }
    FileHandle file = kNoFile;
    uint64_t size = 0;
    std::string text;
    uint32_t got = 0;
    SystemResult read = system.openForReading(path, &file);
    if (read) read = system.fileSize(file, &size);
    if (read && size <= kLargestDat) {
        text.resize(size);
        read = system.readFile(file, &text[0], static_cast<uint32_t>(size), &got);
    }
    if (file != kNoFile) system.closeFile(file);
    if (!read || size > kLargestDat || got != size) {
        dat.error = DatLoadError::kCannotRead;
        dat.errorCode = read.code;
        return dat;
    }
    dat.reading = readRedumpDat(text, kept);
    if (dat.reading.error.kind != DatErrorKind::kNone) dat.error = DatLoadError::kNotADat;
    return dat;
}
