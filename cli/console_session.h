#pragma once
#include <string>

#include "core/limits.h"

// What the command line stands in for: the title the user picked and the
// path the file dialog would have returned. The buttons have no stand-in: the
// commands learn the outcome from the scan and the repair themselves.
struct ConsoleSession {
    int titleRow;
    char trackPath[kMaxPath];
    // When set, the report is kept here instead of going to standard output
    // (a JSON document or a library's one line a set stands there instead).
    std::string* reportCapture;
};

extern ConsoleSession consoleSession;
