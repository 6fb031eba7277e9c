#pragma once
#include <windows.h>

#include "shell/window.h"

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR initMainDialog(HWND window);

// Registers "TrackmendClass", whose procedure gets every message of the main
// dialog; creates the main dialog from its template. Both for WinMain, and for
// the tests that drive the real window.
bool registerMainWindowClass(HINSTANCE instance);
HWND createMainWindow(HINSTANCE instance);

// What the message loop hands the main window before anything else: the
// dialog's keys, and Alt+F4 from any of its controls. True when the message
// was taken.
bool handledByMainWindow(HWND window, MSG* message);

// A path the system gave in wide text as this program's narrow text, into
// path (kMaxPath bytes), with the same answers as the file dialog's.
FileChoice narrowPath(const wchar_t* wide, char* path);
