#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_calls.h"

// Folders told and made through the system-call table.

// Whether c parts the names of a path: the system's separator, or '/',
// which Windows takes too.
bool isPathSeparator(char c);

// path as a folder's path is written here: ending in a path separator (the
// system's added where it has none).
std::string asFolderPath(std::string path);

// Whether path names a folder, a link to one included.
bool isFolder(const char* path);

// Makes the folder path and every missing folder above it; true when it is
// a folder at the end. The system's error code says why not.
bool makeFolders(const std::string& path);

// An entry of a folder as one reading found it, kept after the reading.
struct FolderFile {
    std::string name;
    FileKind kind;
    uint64_t size;
    bool nameLost;
};

// Every entry of folder (a path) as readFolder hands them over; false when
// the folder cannot be read (the error code says why), files then as far as
// the reading came.
bool readFolderFiles(const char* folder, std::vector<FolderFile>* files);
