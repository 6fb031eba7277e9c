#pragma once
#include <windows.h>

// The main window's controls placed for its client area: the two texts as
// tall as their words need in the window's font, the title list across, the
// report pane taking what is left, the buttons along the bottom. Measured in
// dialog units, so that it holds at every DPI.
void layOutMainWindow(HWND window);

// The outer size the window opens with and cannot be made smaller than: the
// template's, or taller where the texts need it to fit with a pane of a few
// lines.
SIZE smallestMainWindowSize(HWND window);

// The height the words of a static text or edit control need at its width
// and in its font, in pixels.
int heightOfText(HWND control, int width);
