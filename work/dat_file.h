#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_calls.h"
#include "verify/redump_dat.h"
#include "verify/redump_entry.h"

// redump's DAT of every PC Engine CD disc, audio tracks and all, is a few
// megabytes; a DAT of every disc of a larger system a few dozen.
constexpr uint64_t kLargestDat = 64ull * 1024 * 1024;

// Why a DAT file gives no entries.
enum class DatFileError {
    kNone,
    kCannotLook,  // its status could not be had (errorCode)
    kNotAFile,    // it is no regular file (kind): a pipe without a writer would wait forever, a device never end
    kTooLarge,    // more than kLargestDat bytes (size)
    kCannotRead,  // it could not be read whole (errorCode, 0 where it came short)
    kNotADat,     // its text is no DAT (datError says where and what)
};

struct DatFile {
    DatFileError error = DatFileError::kNone;
    FileKind kind = FileKind::kRegular;
    uint64_t size = 0;
    uint32_t errorCode = 0;
    DatError datError;
    std::vector<RedumpEntry> entries;
};

// The entries of the redump DAT at path, read through the system calls: a
// regular file of at most kLargestDat bytes, read whole.
DatFile readDatFile(const SystemCalls& system, const char* path);
