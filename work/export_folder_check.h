#pragma once
#include <cstdint>
#include <string>

#include "platform/system_calls.h"

// Whether an export can write into a folder a user typed, told before any
// export starts (the folder itself is made only when an export goes ahead).
enum class ExportFolderFault {
    kNone,
    kEmpty,
    kNotWhole,     // a path from the current folder, not from a root, a drive or a share
    kIsAFile,      // path: the file that stands where the folder or one above it would be
    kNowhere,      // path: the root, drive or share that is not there
    kNotWritable,  // path: the nearest folder there is; errorCode: why nothing can be made in it
};

struct ExportFolderCheck {
    ExportFolderFault fault = ExportFolderFault::kNone;
    std::string path;
    uint32_t errorCode = 0;
};

// The folder, or the nearest folder above it that is there, must take a new
// folder: one is made there and removed at once (a leftover of a run that
// stopped between the two is taken for it).
ExportFolderCheck checkExportFolder(const SystemCalls& system, const std::string& folder);
