#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/folders.h"

// A folder a library walk found: one that holds track files (a set's), or
// one it could not read, with why.
struct LibraryFolder {
    std::string path;  // ending in the path separator
    bool readable;
    bool pathTooLong;    // deeper than a path of kMaxPath - 1 characters reaches: not read
    bool nameLost;       // its name came only with characters replaced: no call can open it, not read
    uint32_t errorCode;  // the system's, when reading it failed
    // A readable folder's entries as the walk read them, so that its set is
    // listed without reading the folder again.
    std::vector<FolderFile> entries;
};

// Hands visit every folder under root, root included, that holds a track
// file, and every one that could not be read (it may hold sets), depth first
// in the order of their paths, each as soon as it is read: a set is worked on
// while its listing is fresh, and memory grows with the depth alone. Links
// to folders are not followed. Folders are read through the system-call
// table.
void walkLibrary(const SystemCalls& system, const std::string& root,
                 const std::function<void(const LibraryFolder& folder)>& visit);
