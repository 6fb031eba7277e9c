#pragma once
#include "core/app_state.h"
#include "scan/scan_outcome.h"

// The Browse command: asks for any file of a set, records every ISO and WAV
// file of its folder in track order and compares them with the selected title.
ScanOutcome scanTrackFolder(WindowHandle mainWindow);

// Frees the track list, if there is one; the next scan or the closing main
// window calls it.
void releaseTrackFiles();
