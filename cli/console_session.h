#pragma once
#include "core/limits.h"

// What the command line stands in for: the title the user picked and the
// path the file dialog would have returned. The buttons have no stand-in: the
// commands learn the outcome from the scan and the repair themselves.
struct ConsoleSession {
    int titleRow;
    char trackPath[kMaxPath];
};

extern ConsoleSession consoleSession;
