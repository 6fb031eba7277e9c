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

void restoreWindowPosition(HWND window);
void readWaveResizeLimit();
void applyLastPath();
// On destruction of the main window: releases the track list and stores the
// window's position.
void saveWindowPosition(HWND mainWindow);

// Leading white space, an optional sign, then decimal digits, in signed 32-bit
// arithmetic that wraps; whatever follows the digits is ignored.
int32_t parseDecimal(const char* text);
