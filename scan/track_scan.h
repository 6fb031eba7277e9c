#pragma once
#include "core/app_state.h"
#include "report/controls.h"
#include "scan/scan_outcome.h"

// Tracks kept compressed, which the command line decodes: their patterns and
// the size each will have as a WAV file of CD audio. A compressed file whose
// WAV file (its name with ".wav" for its extension) exists is no track: the
// WAV file is. Its name counts with the WAV file's length.
struct CompressedTracks {
    const char* const* patterns;  // ended by a null
    // false when the file of the folder (ending in the path separator)
    // cannot be decoded, the reason reported; its size then counts as 0
    bool (*waveSize)(const char* folder, const char* name, uint64_t* size);
};

// What a scan works on: the title's row, the set's folder (ending in the
// path separator), the compressed tracks the front end takes, if any, and
// whose controls its report speaks of.
struct ScanRequest {
    int titleRow;
    const char* folder;
    const CompressedTracks* compressed;
    Controls controls;
};

// Selects the title, records every ISO and WAV file of the folder (and
// compressed tracks, when given) in track order and compares them with the
// title; reports in the window and returns the outcome.
ScanOutcome scanSet(WindowHandle mainWindow, const ScanRequest& request);

// The Browse command: asks for any file of a set, then scans its folder for
// the selected title.
ScanOutcome scanTrackFolder(WindowHandle mainWindow);

// The part of a scan that reads the folder: makes it current and records its
// track files in track order (foundCount records in trackFiles), reporting a
// failure; lengthMismatch tells whether the names are of unequal length.
bool listTrackFiles(const char* folder, const CompressedTracks* compressed, bool* lengthMismatch);

// The part of a scan that follows the listing: records the folder and
// compares the listed files with the selected title.
ScanOutcome compareTrackFiles(WindowHandle mainWindow, const char* folder, bool lengthMismatch, Controls controls);

// The name a compressed track's WAV file has (kMaxPath bytes).
void waveNameOf(const char* name, char* wave);

// Frees the track list, if there is one; the next scan or the closing main
// window calls it.
void releaseTrackFiles();
