#pragma once
#include <cstdint>

#include "core/progress.h"

// Writes the scanned set of the selected title, every file at its table
// size, in redump's BIN/CUE layout into folder (ending in the path
// separator): one "NAME (Track NN).bin" a track and the sheet "NAME.cue".
// Data tracks become Mode 1 sectors of 2352 bytes, audio tracks their raw
// samples; each pregap (and the lead-in of the three discs that have one)
// lies inside its track's file under INDEX 00. No file that exists is
// replaced unless overwrite is set, or an earlier export of the same name was
// stopped before it ended. Every file is written beside its place and renamed
// into it once all are written. Reports through the report log; returns the
// number of failures (0 or 1).
//
// Whether every track file of the scanned set is what its slot needs, as it
// is: an ISO for a data track, a WAV file of CD audio in the canonical layout
// for an audio track. Reports each that is not (a compressed track needs its
// repair to decode it first).
bool setIsExportable();

// progress, when given, hears after every block how far the export of each
// track is, in sectors.
uint32_t exportBinCue(const char* folder, const char* name, bool overwrite, Progress* progress);
