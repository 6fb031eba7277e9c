#pragma once

// How a Browse ended. The Windows program ignores it; the command line turns
// it into its exit code.
enum class ScanOutcome {
    kCancelled,   // no file chosen: nothing changed
    kFailed,      // the folder could not be read; the error is in the report
    kSetUnfit,    // names of unequal length, or not one file per track
    kSizesWrong,  // one file per track, some of the wrong size: Repair enabled
    kSizesMatch,  // one file per track, all of the right size: Repair enabled
};
