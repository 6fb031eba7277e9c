#pragma once
#include <cstdint>

#include "export/bin_export.h"

// How chdman's own output is shown: on the terminal as it runs (its progress
// line), or kept and reported only when it fails.
enum class ToolOutput { kShown, kKeptForErrors };

// Writes the job's set as "NAME.chd" into its folder: a BIN/CUE export into a work folder of this
// run's own inside folder, chdman createcd from it, chdman verify of what it
// made, then the CHD flushed and renamed into place, and the work folder
// removed. No run ever writes into another live run's work folder: each holds
// a lock in its own that chdman holds too, so the folder of a run that died
// is known by its free lock, and the next run removes it. An existing
// NAME.chd is replaced only where the job allows it. Returns the number of
// failures (0 or 1).
uint32_t exportChd(const RunContext& run, const ExportJob& job, ToolOutput output);
