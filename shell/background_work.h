#pragma once
#include <windows.h>

#include <cstdint>

// The long work of the window runs on a thread of its own, so that the window
// keeps answering: a scan's listing (compressed tracks are decoded through
// for their lengths), the repair of the scanned set, or its export for a
// device. The title list, the buttons and drops are off while it runs, and
// Exit becomes the button that stops it; a status line and a bar show how
// far the whole set is, brought up to date by a timer from counters the work
// leaves; the report fills the pane as it comes.

// Posted to the main window by the work's thread when it has ended; wParam
// holds the number of failures.
constexpr UINT kWorkEnded = WM_APP + 1;

// The listing of folder, a scan begun on the window's thread (see
// beginScan); the scan ends on the window's thread when it is done.
void startBackgroundScan(HWND window, const char* folder);
void startBackgroundRepair(HWND window);
// Asks for the device and the folder; the export starts unless the user cancels.
void askAndStartExport(HWND window);
// Verify against the DAT at dat, or the built-in data where it is empty.
void startBackgroundVerify(HWND window, const char* dat);
// On the view's timer: the status line and the bar as the work stands.
void showWorkProgress(HWND window);
// On kWorkEnded: the thread is gone, the controls come back, and a scan ends.
void finishBackgroundWork(HWND window, uint32_t failures);
bool backgroundWorkRunning();
// The work ends at its next track (a scan, before its next compressed
// track), where every file is whole; its report says what was left.
void stopWorkAtNextTrack(HWND window);
// The window closes once the work has ended, instead of what would follow it.
void closeWhenWorkEnds();
