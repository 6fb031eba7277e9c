#pragma once
#include <windows.h>

#include <cstdint>

// The repair of the scanned set, or its export for a device, runs on a
// thread of its own, so that the window keeps answering (a large set takes
// seconds): the title list, the buttons and drops are off while it runs, a
// status line and a bar show how far it is, and the report fills the pane as
// it comes.

// Posted to the main window by the work's thread when it has ended; wParam
// holds the number of failures.
constexpr UINT kWorkEnded = WM_APP + 1;

void startBackgroundRepair(HWND window);
// Asks for the device and the folder; the export starts unless the user cancels.
void askAndStartExport(HWND window);
// On kWorkEnded: the thread is gone, the controls come back.
void finishBackgroundWork(HWND window, uint32_t failures);
bool backgroundWorkRunning();
