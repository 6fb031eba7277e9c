#pragma once
#include <cstdint>

// After a repair that reported no failure: looks at the files again, as they
// are on the disk now. Every track file must have its table size in full 64
// bits, and the CUE sheet must hold exactly the entries of the set. Reports
// each difference and returns their number.
uint32_t checkRepairedSet(const char* cueName);
