// Files opened for one operation, without sharing, with the sequential-scan
// hint; the last error is cleared first so that a short transfer without an
// error never reports a stale code.
#include <windows.h>

#include <cstring>

#include "platform/system_calls.h"

namespace {

FileHandle openFile(const char* name, DWORD access, DWORD disposition) {
    SetLastError(ERROR_SUCCESS);
    HANDLE file = CreateFileA(name, access, 0, nullptr, disposition,
                              FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(file);
}

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

FileHandle openForReading(const char* name) { return openFile(name, GENERIC_READ, OPEN_EXISTING); }

FileHandle openForWriting(const char* name) { return openFile(name, GENERIC_WRITE, OPEN_EXISTING); }

FileHandle createOrReplace(const char* name) { return openFile(name, GENERIC_WRITE, CREATE_ALWAYS); }

bool fileSize(FileHandle file, uint64_t* size) {
    SetLastError(ERROR_SUCCESS);
    LARGE_INTEGER length;
    if (!GetFileSizeEx(handleOf(file), &length)) return false;
    *size = static_cast<uint64_t>(length.QuadPart);
    return true;
}

bool seekFile(FileHandle file, int64_t distance, SeekOrigin origin, uint64_t* position) {
    SetLastError(ERROR_SUCCESS);
    LARGE_INTEGER move, result;
    move.QuadPart = distance;
    if (!SetFilePointerEx(handleOf(file), move, &result, origin == SeekOrigin::kBegin ? FILE_BEGIN : FILE_END)) {
        return false;
    }
    *position = static_cast<uint64_t>(result.QuadPart);
    return true;
}

bool readFile(FileHandle file, void* data, uint32_t count, uint32_t* transferred) {
    SetLastError(ERROR_SUCCESS);
    DWORD done = 0;
    BOOL ok = ReadFile(handleOf(file), data, count, &done, nullptr);
    *transferred = done;
    return ok != FALSE;
}

bool writeFile(FileHandle file, const void* data, uint32_t count, uint32_t* transferred) {
    SetLastError(ERROR_SUCCESS);
    DWORD done = 0;
    BOOL ok = WriteFile(handleOf(file), data, count, &done, nullptr);
    *transferred = done;
    return ok != FALSE;
}

bool setEndOfFile(FileHandle file) {
    SetLastError(ERROR_SUCCESS);
    return SetEndOfFile(handleOf(file)) != FALSE;
}

void closeFile(FileHandle file) { CloseHandle(handleOf(file)); }

void copyEntry(const WIN32_FIND_DATAA& found, FoundEntry* entry) {
    std::memcpy(entry->name, found.cFileName, sizeof entry->name);
    entry->name[sizeof entry->name - 1] = '\0';
    entry->sizeLow = found.nFileSizeLow;
}

SearchHandle findFirst(const char* pattern, FoundEntry* entry) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return nullptr;
    copyEntry(found, entry);
    return search;
}

bool findNext(SearchHandle search, FoundEntry* entry) {
    WIN32_FIND_DATAA found;
    if (!FindNextFileA(search, &found)) return false;
    copyEntry(found, entry);
    return true;
}

void findClose(SearchHandle search) { FindClose(search); }

bool setCurrentFolder(const char* folder) { return SetCurrentDirectoryA(folder) != FALSE; }

void* allocate(size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }

void release(void* block) { HeapFree(GetProcessHeap(), 0, block); }

const SystemCalls kWin32Calls = {
    openForReading, openForWriting, createOrReplace, fileSize,  seekFile,         readFile,
    writeFile,      setEndOfFile,   closeFile,       findFirst, findNext,         findClose,
    setCurrentFolder, allocate,     release,
};

}  // namespace

const SystemCalls& nativeSystemCalls() { return kWin32Calls; }
