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

// The lock on a set's folder that a run holds while it changes the set (see
// lockFolder), for as long as the object lives.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when it is not taken, the system's error code saying why
    // (busyErrorCode() for a lock another run holds, without wait).
    bool take(const char* folder, bool wait);
    bool held() const { return lock_ != kNoFile; }

private:
    FileHandle lock_ = kNoFile;
};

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
