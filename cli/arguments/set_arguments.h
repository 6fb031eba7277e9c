#pragma once
#include <string>

#include "core/limits.h"

// The set a command works on, as [TITLE] PATH name it.
struct SetArguments {
    char folder[kMaxPath] = "";  // ending in the path separator
    int row = -1;                // TITLE's; -1 where none was given
};

// Takes [TITLE] PATH, the operands left after the options; false after a
// usage error, a PATH or a TITLE that cannot be used (its line in error).
bool takeSetArguments(const char* command, int argc, char** argv, SetArguments* set, std::string* error);
