#pragma once
#include <string>

// Folders told and made through the system-call table.

// Whether c parts the names of a path: the system's separator, or '/',
// which Windows takes too.
bool isPathSeparator(char c);

// Whether path names a folder, a link to one included.
bool isFolder(const char* path);

// Makes the folder path and every missing folder above it; true when it is
// a folder at the end. The system's error code says why not.
bool makeFolders(const std::string& path);
