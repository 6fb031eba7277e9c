#pragma once
#include <cstdint>

#include "core/run_context.h"
#include "scan/set_listing.h"

// Before a repair changes anything: every track file of the set (one per
// track of the title of row) must be a regular file of its own (not a
// folder, pipe, device or socket, and not a second name of another track's
// file), its name must fit a CUE sheet, and nothing but a regular file may
// stand where the sheet cueName goes. Tells every problem and returns
// their number; the repair goes on only when it is 0.
uint32_t checkSetBeforeRepair(const RunContext& run, const SetListing& set, int row, const char* cueName);
