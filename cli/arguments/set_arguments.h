#pragma once

enum class ScanOutcome;

// The exit code a scan's outcome stands for.
int exitCodeFor(ScanOutcome outcome);

// Takes TITLE and PATH, selects the title and sets the path the scan will use;
// reports what is wrong and returns false otherwise.
bool prepareScan(const char* command, int argc, char** argv);
