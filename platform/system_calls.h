#pragma once
#include <cstddef>
#include <cstdint>

#include "core/limits.h"

// What the engine needs from the operating system's files, folders and heap.
// The calls sit in a table so that tests can put a failing fake in front of the
// platform's own implementation.

using FileHandle = intptr_t;
constexpr FileHandle kNoFile = -1;
using SearchHandle = void*;

enum class SeekOrigin { kBegin, kEnd };

struct FoundEntry {
    char name[kMaxPath];  // bare name, letter case as stored
    uint32_t sizeLow;     // low 32 bits of the size; 0 for a folder
};

struct SystemCalls {
    // Files are opened for one operation, exclusively (no other program may
    // open them meanwhile), with a sequential-access hint.
    FileHandle (*openForReading)(const char* name);  // existing files only
    FileHandle (*openForWriting)(const char* name);  // existing files only; never creates
    FileHandle (*createOrReplace)(const char* name);
    bool (*fileSize)(FileHandle file, uint64_t* size);
    bool (*seekFile)(FileHandle file, int64_t distance, SeekOrigin origin, uint64_t* position);
    // Both report how many bytes moved; a short count without an error is
    // possible (end of file, full disk) and is the caller's to judge.
    bool (*readFile)(FileHandle file, void* data, uint32_t count, uint32_t* transferred);
    bool (*writeFile)(FileHandle file, const void* data, uint32_t count, uint32_t* transferred);
    bool (*setEndOfFile)(FileHandle file);  // cut or extend the file at the current position
    void (*closeFile)(FileHandle file);

    // Case-insensitive wildcard search of the current folder that returns every
    // matching entry, hidden ones and folders included. findFirst returns null
    // when nothing matches or the search fails.
    SearchHandle (*findFirst)(const char* pattern, FoundEntry* entry);
    bool (*findNext)(SearchHandle search, FoundEntry* entry);
    void (*findClose)(SearchHandle search);
    bool (*setCurrentFolder)(const char* folder);

    void* (*allocate)(size_t bytes);
    void (*release)(void* block);
};

const SystemCalls& nativeSystemCalls();

// The table the engine calls through; the platform's own unless a test
// installed another.
extern const SystemCalls* systemCalls;
