#pragma once
#include <cstdint>

#include "core/limits.h"

// One found track file: its bare name as stored and the low 32 bits of its size.
struct TrackFile {
    char name[kMaxPath];
    uint32_t size;
};
