#pragma once
#include <cstdint>

#include "cli/commands/set_result.h"


// check --library and repair --library: every folder under root (root too)
// that holds track files is a set. Each is identified, then checked or
// repaired; a set that cannot be identified, does not fit, or is ambiguous
// is reported and left untouched, and no set's failure stops the others. One
// line a set and a summary, or one JSON document; a progress line on standard
// error when it is a terminal. Returns the exit code of the worst outcome.
int runLibrary(const char* command, const char* root, const SetOptions& options, Output output);
