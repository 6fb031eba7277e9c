#pragma once
#include <windows.h>

// wanted, moved onto the work area of the monitor nearest to it, and made no
// larger than that area where it can shrink to it and keep smallest: a
// window must never open where no one can see it (a monitor that is gone,
// a place written by hand, an owner half off the screen).
RECT onWorkArea(RECT wanted, SIZE smallest);

// Moves box (a dialog, keeping its size) to the middle of owner, but never
// off the monitor's work area.
void centreOver(HWND box, HWND owner);
