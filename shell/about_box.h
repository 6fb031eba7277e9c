#pragma once
#include <windows.h>

// Shows the modal About box over the main window.
void showAboutBox();
INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
