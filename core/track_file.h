#pragma once
#include <cstdint>

#include "core/limits.h"

// One found track file: its bare name as stored and its size. The whole
// 64-bit size is kept: a file of 4 GiB and a few bytes is not a few bytes.
// A compressed track's size is its WAV file's, as it decodes; fileSize is
// always the bytes the file holds.
struct TrackFile {
    char name[kMaxPath];
    uint64_t size;
    uint64_t fileSize;
};
