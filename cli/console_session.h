#pragma once
#include "core/limits.h"

// What the command line stands in for: the title the user picked, the path
// the file dialog would have returned, and the buttons' states.
struct ConsoleSession {
    int titleRow;
    char trackPath[kMaxPath];
    bool browseEnabled;
    bool repairEnabled;
};

extern ConsoleSession consoleSession;

// Writes report text to standard output with this system's line ends.
void writeReportText(const char* text);
