#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A folder a library walk found: one that holds track files (a set's), or
// one it could not read, with why.
struct LibraryFolder {
    std::string path;  // ending in the path separator
    bool readable;
    bool pathTooLong;    // deeper than a path of kMaxPath - 1 characters reaches: not read
    uint32_t errorCode;  // the system's, when reading it failed
};

// Every folder under root, root included, that holds a track file, and every
// one that could not be read (it may hold sets), depth first in the order of
// their paths. Links to folders are not followed. Folders are read through
// the system-call table; memory grows with the depth alone.
std::vector<LibraryFolder> walkLibrary(const std::string& root);
