#pragma once
#include <string>

// Turns the PATH argument (any file of a set, or its folder) into the full
// path that the scan cuts back to the folder. A folder gets a separator at its
// end. On failure prints why and returns false.
bool resolveTrackPath(const char* command, const char* argument, char* path);

// path made absolute by its words alone (links are kept as they are), in the
// system's own narrow text; empty when the system cannot say.
std::string absolutePath(const char* path);

// Whether path names a folder, a link to one included.
bool isFolder(const char* path);

// Makes the folder path and every missing folder above it; true when it is
// a folder at the end. The system's error code says why not.
bool makeFolders(const std::string& path);
