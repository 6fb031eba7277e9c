#pragma once
#include <cstdint>

// How far apart two sizes are, whichever is the larger.
inline uint64_t distanceBetween(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }
