#pragma once
#include <cstdint>

#include "cli/commands/set_result.h"
#include "scan/set_listing.h"

enum class ScanOutcome;

// The exit code a scan's outcome stands for.
int exitCodeFor(ScanOutcome outcome);

// Takes [TITLE] PATH: the title's row and the set's folder (kMaxPath bytes,
// ending in the path separator). Without TITLE the set is identified first:
// exactly one title (or one group of equivalent editions, the member the
// folder's name names) must fit. Reports what is wrong and returns false with
// the exit code otherwise; the candidates are shown only with text output.
bool prepareSet(const char* command, int argc, char** argv, uint32_t limitBytes, int* row, char* folder,
                int* exitCode, Output output);

// Lists the set's files (compressed tracks too) and compares them with the
// title of row, for a command that needs every file at its size. Otherwise
// the scan's report goes to standard error with what to do (a repair for
// wrong sizes; for files that do not fit, another title or other names),
// followed by consequence, and false comes back with the exit code.
bool listSetAtSizes(const char* command, const char* folder, int row, const char* consequence, SetListing* set,
                    int* exitCode);
