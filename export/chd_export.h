#pragma once
#include <cstdint>

#include "export/bin_export.h"

// How chdman's own output is shown: on the terminal as it runs (its progress
// line), or kept and reported only when it fails.
enum class ToolOutput { kShown, kKeptForErrors };

// Writes the scanned set of the selected title as "NAME.chd" into folder
// (ending in the path separator): a BIN/CUE export into a work folder of this
// run's own inside folder, chdman createcd from it, chdman verify of what it
// made, then the CHD flushed and renamed into place, and the work folder
// removed. No run ever writes into another live run's work folder: each holds
// a lock in its own that chdman holds too, so the folder of a run that died
// is known by its free lock, and the next run removes it. An existing
// NAME.chd is replaced only with overwrite. Reports through the report log;
// returns the number of failures (0 or 1).
uint32_t exportChd(const char* folder, const char* name, bool overwrite, ToolOutput output, Progress* progress);
