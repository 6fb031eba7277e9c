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

// Whether path leads from a root, a drive or a share, not from the current
// folder.
bool isWholePath(const std::string& path);

// Whether path names a folder, a link to one included.
bool isFolder(const SystemCalls& system, const char* path);

// Makes the folder path and every missing folder above it; done when it is
// a folder at the end. With flush, the folders made are on the disk, each
// with its entry in the one above, when it returns; without, they reach it
// with a later flushWritten of them (a batch's).
SystemResult makeFolders(const SystemCalls& system, const std::string& path, bool flush);

// The lock on a set's folder that a run holds while it changes the set (see
// lockFolder), for as long as the object lives.
class FolderLock {
public:
    explicit FolderLock(const SystemCalls& system) : system_(&system) {}
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Fails when it is not taken: busyErrorCode() for a lock another run
    // holds, without wait.
    SystemResult take(const char* folder, bool wait);
    bool held() const { return lock_ != kNoFile; }

private:
    const SystemCalls* system_;
    FileHandle lock_ = kNoFile;
};

// An entry of a folder as one reading found it, kept after the reading.
struct FolderFile {
    std::string name;
    FileKind kind;
    uint64_t size;
    bool nameLost;
};

// Every entry of folder (a path) as readFolder hands them over; fails when
// the folder cannot be read, files then as far as the reading came.
SystemResult readFolderFiles(const SystemCalls& system, const char* folder, std::vector<FolderFile>* files);
