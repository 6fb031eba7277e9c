#pragma once
#include <cstdint>

#include "platform/system_calls.h"
#include "verify/redump_dat.h"

// redump's DAT of every PC Engine CD disc, audio tracks and all, is a few
// megabytes; a DAT of every disc of a larger system a few dozen.
constexpr uint64_t kLargestDat = 64ull * 1024 * 1024;

// Why a DAT file gives no reading.
enum class DatLoadError {
    kNone,
    kCannotLook,  // its status could not be had (errorCode)
    kNotAFile,    // it is no regular file (kind): a pipe without a writer would wait forever, a device never end
    kTooLarge,    // more than kLargestDat bytes (size)
    kCannotRead,  // it could not be read whole (errorCode, 0 where it came short)
    kNotADat,     // its text is no DAT, or is compressed or in another encoding (the reading's error says which)
};

struct DatLoad {
    DatLoadError error = DatLoadError::kNone;
    FileKind kind = FileKind::kRegular;
    uint64_t size = 0;
    uint32_t errorCode = 0;
    DatReading reading;
};

// The redump DAT at path, read through the system calls: a regular file of
// at most kLargestDat bytes, read whole, and as much of it kept as kept says.
DatLoad loadDat(const SystemCalls& system, const char* path, DatKept kept = DatKept::kNames);
