#pragma once

// How a scan of a set ended against its title.
enum class ScanOutcome {
    kFailed,      // the folder could not be read; the listing says why
    kSetUnfit,    // names of unequal length, or not one file per track
    kSizesWrong,  // one file per track, some of the wrong size: a repair may run
    kSizesMatch,  // one file per track, all of the right size: a repair still writes the sheet
};
