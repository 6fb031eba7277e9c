#pragma once
#include <cstdint>

#include "core/run_context.h"
#include "scan/set_listing.h"

// After a repair that reported no failure: looks at the files of the set
// (of the title of row) again, as they are on the disk now. Every track file
// must have its table size in full 64 bits, and the CUE sheet cueName must
// hold exactly the entries of the set. Tells each difference and returns
// their number.
uint32_t checkRepairedSet(const RunContext& run, const SetListing& set, int row, const char* cueName);
