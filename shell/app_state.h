#pragma once
#include <cstdint>
#include <string>

#include "core/limits.h"
#include "platform/system_calls.h"
#include "work/open_set.h"

// Opaque handles of the window system; the window commands only pass them
// through the window seam.
using WindowHandle = void*;
using InstanceHandle = void*;

// Find by typing in the title list: the text typed so far, when its last
// key came (in the system's milliseconds), and whether the title it shows
// waits to be chosen (over a report, at the typing's end).
struct TitleTyping {
    std::string text;
    uint32_t lastKey = 0;
    bool pending = false;
};

// The Windows program's one record of state, alive for the whole run. The
// engine never sees it: each command hands the engine what it needs.
struct AppState {
    // The calls the window's work makes to the system: the platform's own,
    // every file opened for this program alone, or a test's fake.
    const SystemCalls* system = &kExclusiveSystemCalls;
    int32_t selectedTitle = -1;  // none yet
    // The set of the last scan that got past its file dialog, as it was
    // opened; its folder is the working folder.
    OpenedSet scanned;
    // The last scan's folder where it held no set itself but sets under it:
    // Export for... exports them all. Empty otherwise.
    std::string libraryRoot;
    bool reportShown;    // the pane holds a scan's or a repair's report, not a title's track list
    TitleTyping titleTyping;
    uint32_t waveResizeLimitBytes;
    InstanceHandle appInstance;
    WindowHandle mainWindow;
    WindowHandle reportPane;
    char settingsPath[kMaxPath];
};

extern AppState appState;
