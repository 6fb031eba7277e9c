#pragma once
#include <cstdint>

#include "core/app_state.h"

// The Repair command: brings every track file of the scanned set to its size
// in the title table, writes the CUE sheet and reports. Returns the number of
// failures (failed tracks and a failed sheet); the Windows program ignores it.
uint32_t runRepair(WindowHandle mainWindow);
