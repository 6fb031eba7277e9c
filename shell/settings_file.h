#pragma once
#include <windows.h>

#include <cstdint>

// The settings file beside the executable: its path, the window position, the
// wave resize limit and the last folder of a matching set.

// settingsPath from the module's path; false when the system gives no path.
bool deriveSettingsPath();
// The module path of length characters in path (kMaxPath bytes) with its last
// three characters replaced by "ini". A path that filled the whole buffer is
// cut to 259 characters first, so the text always ends inside the buffer.
void settingsPathFromModulePath(char* path, uint32_t length);

// The saved place and size; a size smaller than opening (the window's
// opening size) or none counts as opening.
void restoreWindowPosition(HWND window, SIZE opening);
void readWaveResizeLimit();
void applyLastPath();
// On destruction of the main window: releases the track list and stores the
// window's position, and its size where it is not the opening size (a
// window never resized keeps the file as it was).
void saveWindowPosition(HWND mainWindow, SIZE opening);

// Leading white space, an optional sign, then decimal digits, in signed 32-bit
// arithmetic that wraps; whatever follows the digits is ignored.
int32_t parseDecimal(const char* text);
