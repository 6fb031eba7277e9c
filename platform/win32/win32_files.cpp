// Files opened for one operation, with the sequential-scan hint: for
// reading shared with other readers (or, for the Windows program, with no
// one), for a change with no one. Each call hands back the last error of the call that failed, read at
// once, so that nothing after it can change the code.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/system_calls.h"
#include "platform/win32/wide_text.h"

namespace {

SystemResult done() { return SystemResult{0}; }

// The code of the call that just failed; one that set none failed all the
// same.
SystemResult failed(DWORD code = GetLastError()) {
    return SystemResult{code != ERROR_SUCCESS ? static_cast<uint32_t>(code) : uint32_t(ERROR_GEN_FAILURE)};
}

// The call is written as the argument, so failed() reads the last error straight after it; another
// system call put between the two could replace the code.
SystemResult doneIf(BOOL ok) { return ok != FALSE ? done() : failed(); }

// A reserved name such as CON.iso opens a device, not a file: only a file
// on a disk is kept.
SystemResult openFile(const char* name, DWORD access, DWORD sharing, DWORD disposition, FileHandle* opened) {
    *opened = kNoFile;
    HANDLE file = CreateFileA(name, access, sharing, nullptr, disposition,
                              FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failed();
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return failed(ERROR_BAD_FILE_TYPE);
    }
    *opened = reinterpret_cast<FileHandle>(file);
    return done();
}

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Shared with readers alone: a program that writes the file (or holds it
// without sharing) keeps it from this one, which keeps writers out meanwhile.
SystemResult openForReading(void*, const char* name, FileHandle* file) {
    return openFile(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, file);
}

SystemResult openForReadingAlone(void*, const char* name, FileHandle* file) {
    return openFile(name, GENERIC_READ, 0, OPEN_EXISTING, file);
}

SystemResult openForUpdating(void*, const char* name, FileHandle* file) {
    return openFile(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, file);
}

SystemResult createOrReplace(void*, const char* name, FileHandle* file) {
    return openFile(name, GENERIC_WRITE, 0, CREATE_ALWAYS, file);
}

SystemResult fileSize(void*, FileHandle file, uint64_t* size) {
    LARGE_INTEGER length;
    if (!GetFileSizeEx(handleOf(file), &length)) return failed();
    *size = static_cast<uint64_t>(length.QuadPart);
    return done();
}

SystemResult seekFile(void*, FileHandle file, int64_t distance, SeekOrigin origin, uint64_t* position) {
    // Holes are not asked for here: the whole file counts as data.
    LARGE_INTEGER move, result;
    move.QuadPart = origin == SeekOrigin::kNextHole ? 0 : distance;
    DWORD method = origin == SeekOrigin::kBegin || origin == SeekOrigin::kNextData ? FILE_BEGIN : FILE_END;
    if (!SetFilePointerEx(handleOf(file), move, &result, method)) return failed();
    *position = static_cast<uint64_t>(result.QuadPart);
    return done();
}

SystemResult readFile(void*, FileHandle file, void* data, uint32_t count, uint32_t* transferred) {
    DWORD moved = 0;
    BOOL ok = ReadFile(handleOf(file), data, count, &moved, nullptr);
    *transferred = moved;
    return doneIf(ok);
}

SystemResult writeFile(void*, FileHandle file, const void* data, uint32_t count, uint32_t* transferred) {
    DWORD moved = 0;
    BOOL ok = WriteFile(handleOf(file), data, count, &moved, nullptr);
    *transferred = moved;
    return doneIf(ok);
}

// Moves the handle's one file position, which readFile and writeFile go on from: after writeAt or
// setFileLength it no longer stands where it did.
SystemResult moveTo(HANDLE file, uint64_t offset) {
    LARGE_INTEGER move;
    move.QuadPart = static_cast<LONGLONG>(offset);
    return doneIf(SetFilePointerEx(file, move, nullptr, FILE_BEGIN));
}

SystemResult writeAt(void* context, FileHandle file, uint64_t offset, const void* data, uint32_t count,
                     uint32_t* transferred) {
    *transferred = 0;
    SystemResult moved = moveTo(handleOf(file), offset);
    return moved ? writeFile(context, file, data, count, transferred) : moved;
}

SystemResult writeRepeatedAt(void*, FileHandle file, uint64_t offset, const void* block, uint32_t blockSize,
                             uint64_t total, uint64_t* transferred) {
    *transferred = 0;
    SystemResult moved = moveTo(handleOf(file), offset);
    if (!moved) return moved;
    const char* bytes = static_cast<const char*>(block);
    while (*transferred < total) {
        uint32_t start = static_cast<uint32_t>(*transferred % blockSize);
        uint64_t left = total - *transferred;
        uint32_t count = blockSize - start;
        if (left < count) count = static_cast<uint32_t>(left);
        DWORD written = 0;
        if (!WriteFile(handleOf(file), bytes + start, count, &written, nullptr)) return failed();
        if (written == 0) return failed(ERROR_DISK_FULL);
        *transferred += written;
    }
    return done();
}

SystemResult setFileLength(void*, FileHandle file, uint64_t length) {
    SystemResult moved = moveTo(handleOf(file), length);
    return moved ? doneIf(SetEndOfFile(handleOf(file))) : moved;
}

SystemResult flushFile(void*, FileHandle file) { return doneIf(FlushFileBuffers(handleOf(file))); }

// Windows writes a file's cached data out on its own within seconds.
void flushAhead(void*, FileHandle) {}

void closeFile(void*, FileHandle file) { CloseHandle(handleOf(file)); }

// Looked at through a handle that asks for no access at all and shares
// everything, so that it neither waits nor stands in another program's way.
SystemResult fileStatus(void*, const char* name, FileStatus* status) {
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, &attributes)) {
        DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) return failed(code);
        *status = FileStatus{FileKind::kMissing, 0, 0, 0};
        return done();
    }
    bool link = (attributes.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        *status = FileStatus{FileKind::kFolder, 0, 0, 0};
        status->link = link;
        return done();
    }
    HANDLE file = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failed();
    BY_HANDLE_FILE_INFORMATION information;
    bool known = GetFileInformationByHandle(file, &information) != FALSE;
    DWORD code = GetLastError();
    bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    if (!known) return failed(code);
    *status = FileStatus{disk ? FileKind::kRegular : FileKind::kOther,
                         (static_cast<uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow,
                         information.dwVolumeSerialNumber,
                         (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
                         (static_cast<uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
                             information.ftLastWriteTime.dwLowDateTime,
                         link};
    return done();
}

SystemResult renameReplacing(void*, const char* from, const char* to) {
    return doneIf(MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

// A flush of a file is not known to put its new name on the disk: the name
// is written through at once, as renameReplacing does (its caller flushed
// the file before).
SystemResult renameUnflushed(void* context, const char* from, const char* to) {
    return renameReplacing(context, from, to);
}

// Windows flushes a whole volume only for an administrator: each file is
// flushed through a handle of its own, a folder too (a handle with backup
// semantics is the only one a folder opens to).
SystemResult flushWritten(void*, const char* const* files, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
        HANDLE file = CreateFileA(files[k], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) return failed();
        BOOL flushed = FlushFileBuffers(file);
        DWORD code = GetLastError();
        CloseHandle(file);
        if (!flushed) return failed(code);
    }
    return done();
}

SystemResult removeFile(void*, const char* name) { return doneIf(DeleteFileA(name)); }

SystemResult freeSpace(void*, const char* folder, uint64_t* bytes) {
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr)) return failed();
    *bytes = available.QuadPart;
    return done();
}

SystemResult setCurrentFolder(void*, const char* folder) { return doneIf(SetCurrentDirectoryA(folder)); }

// Names come as Windows keeps them and are handed on in the ANSI code page,
// with no best-fit letters: a name the code page cannot hold is marked, not
// turned into another file's name.
SystemResult readFolder(void*, const char* folder, void (*take)(void* reading, const FolderEntry& entry),
                        void* reading) {
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wideFromSystem(pattern.c_str(), pattern.size() + 1).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return failed();
    do {
        if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) continue;
        DWORD attributes = found.dwFileAttributes;
        FileKind kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? FileKind::kRegular
                        : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? FileKind::kOther
                                                                            : FileKind::kFolder;
        uint64_t size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        if (kind != FileKind::kRegular) size = 0;
        bool lost = false;
        std::string name = systemFromWide(found.cFileName, &lost);
        take(reading, FolderEntry{name.c_str(), kind, size, lost || name.size() >= kMaxPath});
    } while (FindNextFileW(search, &found));
    DWORD code = GetLastError();
    FindClose(search);
    return code == ERROR_NO_MORE_FILES ? done() : failed(code);
}

SystemResult makeFolder(void*, const char* folder) { return doneIf(CreateDirectoryA(folder, nullptr)); }

SystemResult removeFolder(void*, const char* folder) { return doneIf(RemoveDirectoryA(folder)); }

// A mutex named after the folder's full path in capitals (Windows names
// ignore letter case): the system lets it go with the process, and it stands
// in no other program's way, as a lock on the folder itself would.
SystemResult lockFolder(void*, const char* folder, bool wait, FileHandle* lock) {
    *lock = kNoFile;
    std::wstring path = wideFromSystem(folder, std::strlen(folder) + 1);
    std::wstring full(32768, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (length == 0 || length >= full.size()) return failed(length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE);
    full.resize(length);
    while (!full.empty() && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    CharUpperBuffW(&full[0], static_cast<DWORD>(full.size()));
    uint64_t hash = 14695981039346656037ull;  // FNV-1a: a mutex's name holds no backslash
    for (wchar_t c : full) hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
    wchar_t name[64];
    swprintf(name, 64, L"Local\\Trackmend-set-%016llx", static_cast<unsigned long long>(hash));
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    if (mutex == nullptr) return failed();
    DWORD waited = WaitForSingleObject(mutex, wait ? INFINITE : 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return failed(ERROR_LOCK_VIOLATION);
    }
    *lock = reinterpret_cast<FileHandle>(mutex);
    return done();
}

void unlockFolder(void*, FileHandle lock) {
    ReleaseMutex(handleOf(lock));
    CloseHandle(handleOf(lock));
}

// One argument as the C runtime's command-line parser reads it back.
void appendArgument(std::string* line, const char* argument) {
    if (!line->empty()) *line += ' ';
    *line += '"';
    size_t backslashes = 0;
    for (const char* c = argument; *c != '\0'; ++c) {
        // Backslashes are held back until the next character shows their meaning: the parser takes
        // them literally unless a quote follows the run.
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote each backslash is doubled and one more escapes the quote: a\"b is written
        // a\\\"b. Before another character the run stays as it is, as in C:\dir.
        line->append(*c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        *line += *c;
    }
    line->append(backslashes * 2, '\\');
    *line += '"';
}

// The program runs in a job that is closed, and so ended, when this process
// ends, however that happens.
SystemResult runProgram(void*, const char* const* arguments, const char* folder, const char* outputName,
                        FileHandle keepOpen, int* exitCode) {
    *exitCode = -1;
    std::string line;
    for (const char* const* argument = arguments; *argument != nullptr; ++argument) appendArgument(&line, *argument);
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE output = INVALID_HANDLE_VALUE;
    if (outputName != nullptr) {
        output = CreateFileA(outputName, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) return failed();
    }
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    bool started = job != nullptr &&
                   SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) != FALSE;
    if (keepOpen != kNoFile) SetHandleInformation(handleOf(keepOpen), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (output != INVALID_HANDLE_VALUE) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    PROCESS_INFORMATION process{};
    started = started && CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, folder,
                                        &startup, &process) != FALSE;
    DWORD code = started ? ERROR_SUCCESS : GetLastError();
    if (keepOpen != kNoFile) SetHandleInformation(handleOf(keepOpen), HANDLE_FLAG_INHERIT, 0);
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    if (started) {
        if (!AssignProcessToJobObject(job, process.hProcess)) {
            code = GetLastError();
            TerminateProcess(process.hProcess, 1);
        }
        ResumeThread(process.hThread);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        if (code == ERROR_SUCCESS && GetExitCodeProcess(process.hProcess, &status)) *exitCode = static_cast<int>(status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    if (job != nullptr) CloseHandle(job);
    return code == ERROR_SUCCESS ? done() : failed(code);
}

void* allocate(void*, size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }

void release(void*, void* block) { HeapFree(GetProcessHeap(), 0, block); }

// The platform keeps nothing of a run's: no call looks at its context.
constexpr SystemCallTable kNativeTable = {
    .openForReading = openForReading,
    .openForUpdating = openForUpdating,
    .createOrReplace = createOrReplace,
    .fileSize = fileSize,
    .seekFile = seekFile,
    .readFile = readFile,
    .writeFile = writeFile,
    .writeAt = writeAt,
    .writeRepeatedAt = writeRepeatedAt,
    .setFileLength = setFileLength,
    .flushFile = flushFile,
    .flushAhead = flushAhead,
    .closeFile = closeFile,
    .fileStatus = fileStatus,
    .renameReplacing = renameReplacing,
    .renameUnflushed = renameUnflushed,
    .flushWritten = flushWritten,
    .removeFile = removeFile,
    .freeSpace = freeSpace,
    .setCurrentFolder = setCurrentFolder,
    .readFolder = readFolder,
    .makeFolder = makeFolder,
    .removeFolder = removeFolder,
    .lockFolder = lockFolder,
    .unlockFolder = unlockFolder,
    .runProgram = runProgram,
    .allocate = allocate,
    .release = release,
};

// The same, but a file read is this run's alone.
constexpr SystemCallTable exclusiveTable() {
    SystemCallTable table = kNativeTable;
    table.openForReading = openForReadingAlone;
    return table;
}

constexpr SystemCallTable kExclusiveTable = exclusiveTable();

}  // namespace

constinit const SystemCalls kNativeSystemCalls{kNativeTable, nullptr};
constinit const SystemCalls kExclusiveSystemCalls{kExclusiveTable, nullptr};
