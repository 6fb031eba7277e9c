#pragma once
#include <cstdint>

#include "core/limits.h"
#include "core/track_file.h"

// Opaque handles of the window system; the engine only passes them through the
// platform seam.
using WindowHandle = void*;
using InstanceHandle = void*;

// The one record of application state, alive for the whole run.
struct AppState {
    int32_t selectedTitle;
    uint32_t expectedTrackCount;
    uint64_t expectedTotalSize;
    TrackFile* trackFiles;  // foundCount records in track order, or null
    uint32_t foundCount;
    uint64_t foundTotalSize;
    char workingFolder[kMaxPath];  // ends in the path separator once a scan has set it
    uint32_t waveResizeLimitBytes;
    char* reportBuffer;  // kReportBufferSize bytes for whole-pane texts
    InstanceHandle appInstance;
    WindowHandle mainWindow;
    WindowHandle reportPane;
    char settingsPath[kMaxPath];
};

extern AppState appState;
