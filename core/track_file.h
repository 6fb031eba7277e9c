#pragma once
#include <cstdint>

#include "core/limits.h"

// One found track file: its bare name as stored and its size. The whole
// 64-bit size is kept: a file of 4 GiB and a few bytes is not a few bytes.
struct TrackFile {
    char name[kMaxPath];
    uint64_t size;
};
