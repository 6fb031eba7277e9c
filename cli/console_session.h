#pragma once
#include <cstdio>
#include <string>


// What the command line stands in for: the title the user picked, for the
// track list view. The scan and the repair take their title and folder as
// parameters; the buttons have no stand-in: the commands learn the outcome
// from the scan and the repair themselves.
struct ConsoleSession {
    int titleRow;
    // When set, the report is kept here instead of going to standard output
    // (a JSON document or a library's one line a set stands there instead).
    std::string* reportCapture;
};

extern ConsoleSession consoleSession;

// Report text (built with CR LF) on a stream of this system: LF alone on
// POSIX, as it is on Windows.
void writeReportTo(FILE* stream, const std::string& text);
