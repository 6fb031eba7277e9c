#pragma once
#include <string>

// Turns the PATH argument (any file of a set, or its folder) into the full
// path that the scan cuts back to the folder. A folder gets a separator at its
// end. On failure says why (the line in error) and returns false.
bool resolveTrackPath(const char* command, const char* argument, char* path, std::string* error);

// path made absolute by its words alone (links are kept as they are), in the
// system's own narrow text; empty when the system cannot say.
std::string absolutePath(const char* path);
