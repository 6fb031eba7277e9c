#pragma once
#include <cstdint>

#include "cli/commands/set_result.h"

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
