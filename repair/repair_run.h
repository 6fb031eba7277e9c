#pragma once
#include <cstdint>

#include "core/app_state.h"
#include "report/controls.h"

// What a repair works on: the title's row and the set's folder, which the
// scan before it recorded, the largest change allowed to a WAV file's audio,
// and what the front end allows.
struct RepairRequest {
    int titleRow;
    const char* folder;
    uint32_t waveLimitBytes;
    // Lets a data track be cut although the bytes cut off are not all zero.
    // The Windows program never sets it; the command line's --force does.
    bool allowDataLoss;
    // The set's files were already changed before the run (the command line
    // decoded tracks into them): even a run that changes nothing more is no
    // "No changes were made".
    bool filesChangedBefore;
    // Whose controls the report speaks of where it tells how to allow more.
    Controls controls;
};

struct RepairOutcome {
    uint32_t failures;          // failed tracks, a failed sheet, problems found before any change
    uint32_t refusedDataCuts;   // data tracks left alone because a cut would lose data
    bool changedFiles;          // some track file was resized
};

// The Repair command: brings every track file of the scanned set to its size
// in the title table, writes the CUE sheet, reads every track and the sheet
// back from the disk (a difference is a failure) and reports. The Windows program
// feeds it from its state record and ignores the outcome.
RepairOutcome runRepair(WindowHandle mainWindow, const RepairRequest& request);
