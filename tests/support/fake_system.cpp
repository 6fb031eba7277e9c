#include "support/fake_system.h"

#include "platform/errors.h"
#include "platform/system_calls.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace {

FakeSystem theFake;

// Counts the call and tells whether it is the one that must fail.
bool failsNow(Call call) {
    int number = ++theFake.calls[static_cast<int>(call)];
    int overall = ++theFake.allCalls;
    if (theFake.beforeCall) theFake.beforeCall(call, number);
    if (theFake.stopAt > 0 && overall >= theFake.stopAt) return true;
    if (theFake.failOnlyCall == overall) return true;
    return theFake.failing == call && theFake.failOn == number;
}

SystemResult fail() { return SystemResult{theFake.errorCode}; }

const SystemCalls& real() { return kNativeSystemCalls; }

SystemResult openForReading(const char* name, FileHandle* file) {
    if (failsNow(Call::kOpenForReading)) return *file = kNoFile, fail();
    return real().openForReading(name, file);
}

SystemResult openForUpdating(const char* name, FileHandle* file) {
    if (failsNow(Call::kOpenForUpdating)) return *file = kNoFile, fail();
    return real().openForUpdating(name, file);
}

SystemResult createOrReplace(const char* name, FileHandle* file) {
    if (failsNow(Call::kCreateOrReplace)) return *file = kNoFile, fail();
    return real().createOrReplace(name, file);
}

SystemResult fileSize(FileHandle file, uint64_t* size) {
    if (failsNow(Call::kFileSize)) return fail();
    return real().fileSize(file, size);
}

SystemResult seekFile(FileHandle file, int64_t distance, SeekOrigin origin, uint64_t* position) {
    if (failsNow(Call::kSeekFile)) return fail();
    return real().seekFile(file, distance, origin, position);
}

SystemResult readFile(FileHandle file, void* data, uint32_t count, uint32_t* transferred) {
    if (failsNow(Call::kReadFile)) {
        if (!theFake.shortTransfer || count == 0) return *transferred = 0, fail();
        return real().readFile(file, data, count - 1, transferred);
    }
    return real().readFile(file, data, count, transferred);
}

// A short write is a disk that fills up part way: the bytes before moved,
// and the call fails with the reason, as the platform's own writes do.
SystemResult writeFile(FileHandle file, const void* data, uint32_t count, uint32_t* transferred) {
    theFake.writeSizes.push_back(count);
    if (failsNow(Call::kWriteFile)) {
        *transferred = 0;
        if (theFake.shortTransfer && count > 0) (void)real().writeFile(file, data, count - 1, transferred);
        return fail();
    }
    return real().writeFile(file, data, count, transferred);
}

SystemResult writeAt(FileHandle file, uint64_t offset, const void* data, uint32_t count, uint32_t* transferred) {
    theFake.writeSizes.push_back(count);
    if (failsNow(Call::kWriteAt)) return *transferred = 0, fail();
    return real().writeAt(file, offset, data, count, transferred);
}

// A failing repeated write of a disk that fills up moves part of the bytes.
SystemResult writeRepeatedAt(FileHandle file, uint64_t offset, const void* block, uint32_t blockSize, uint64_t total,
                             uint64_t* transferred) {
    theFake.writeSizes.push_back(total);
    if (failsNow(Call::kWriteRepeatedAt)) {
        *transferred = 0;
        if (theFake.shortTransfer && total > 0) {
            (void)real().writeRepeatedAt(file, offset, block, blockSize, total / 2, transferred);
        }
        return fail();
    }
    return real().writeRepeatedAt(file, offset, block, blockSize, total, transferred);
}

SystemResult setFileLength(FileHandle file, uint64_t length) {
    if (failsNow(Call::kSetFileLength)) return fail();
    return real().setFileLength(file, length);
}

SystemResult flushFile(FileHandle file) {
    if (failsNow(Call::kFlushFile)) return fail();
    return real().flushFile(file);
}

void flushAhead(FileHandle file) {
    failsNow(Call::kFlushAhead);
    real().flushAhead(file);
}

void closeFile(FileHandle file) {
    failsNow(Call::kCloseFile);
    real().closeFile(file);
}

SystemResult fileStatus(const char* name, FileStatus* status) {
    if (failsNow(Call::kFileStatus)) return fail();
    return real().fileStatus(name, status);
}

SystemResult renameReplacing(const char* from, const char* to) {
    if (failsNow(Call::kRenameReplacing)) return fail();
    return real().renameReplacing(from, to);
}

SystemResult renameUnflushed(const char* from, const char* to) {
    if (failsNow(Call::kRenameUnflushed)) return fail();
    return real().renameUnflushed(from, to);
}

SystemResult flushWritten(const char* const* files, uint32_t count) {
    if (failsNow(Call::kFlushWritten)) return fail();
    return real().flushWritten(files, count);
}

SystemResult removeFile(const char* name) {
    if (failsNow(Call::kRemoveFile)) return fail();
    return real().removeFile(name);
}

SystemResult freeSpace(const char* folder, uint64_t* bytes) {
    if (failsNow(Call::kFreeSpace)) return fail();
    SystemResult measured = real().freeSpace(folder, bytes);
    if (measured && theFake.freeSpaceLimit != 0 && *bytes > theFake.freeSpaceLimit) *bytes = theFake.freeSpaceLimit;
    return measured;
}

SystemResult setCurrentFolder(const char* folder) {
    if (failsNow(Call::kSetCurrentFolder)) return fail();
    return real().setCurrentFolder(folder);
}

struct FolderReading {
    void (*take)(void* context, const FolderEntry& entry);
    void* context;
};

// Hands each entry on, a name in lostNames marked lost.
void takeMarked(void* context, const FolderEntry& entry) {
    FolderReading* reading = static_cast<FolderReading*>(context);
    FolderEntry marked = entry;
    if (theFake.lostNames.count(entry.name) > 0) marked.nameLost = true;
    reading->take(reading->context, marked);
}

SystemResult readFolder(const char* folder, void (*take)(void* context, const FolderEntry& entry), void* context) {
    if (failsNow(Call::kReadFolder)) return fail();
    FolderReading reading{take, context};
    return real().readFolder(folder, takeMarked, &reading);
}

SystemResult makeFolder(const char* folder) {
    if (failsNow(Call::kMakeFolder)) return fail();
    return real().makeFolder(folder);
}

SystemResult removeFolder(const char* folder) {
    if (failsNow(Call::kRemoveFolder)) return fail();
    return real().removeFolder(folder);
}

SystemResult lockFolder(const char* folder, bool wait, FileHandle* lock) {
    if (failsNow(Call::kLockFolder)) return *lock = kNoFile, fail();
    return real().lockFolder(folder, wait, lock);
}

void unlockFolder(FileHandle lock) {
    failsNow(Call::kUnlockFolder);
    real().unlockFolder(lock);
}

SystemResult runProgram(const char* const* arguments, const char* folder, const char* outputName, FileHandle keepOpen,
                        int* exitCode) {
    if (failsNow(Call::kRunProgram)) return *exitCode = -1, fail();
    return real().runProgram(arguments, folder, outputName, keepOpen, exitCode);
}

void* allocate(size_t bytes) {
    if (failsNow(Call::kAllocate)) return nullptr;
    return real().allocate(bytes);
}

void release(void* block) {
    failsNow(Call::kRelease);
    real().release(block);
}

const SystemCalls kFakeCalls = {
    openForReading, openForUpdating,  createOrReplace, fileSize, seekFile, readFile,
    writeFile,      writeAt,        writeRepeatedAt,  setFileLength, flushFile, flushAhead, closeFile,
    fileStatus,     renameReplacing, renameUnflushed, flushWritten,   removeFile,      freeSpace,
    setCurrentFolder, readFolder,   makeFolder,       removeFolder,  lockFolder, unlockFolder, runProgram,
    allocate,       release,
};

}  // namespace

FakeSystemScope::FakeSystemScope() : fake(theFake) { theFake = FakeSystem{}; }

FakeSystemScope::~FakeSystemScope() { theFake = FakeSystem{}; }

const SystemCalls& FakeSystemScope::calls() const { return kFakeCalls; }

#ifdef _WIN32
uint32_t diskFullCode() { return ERROR_DISK_FULL; }
uint32_t accessDeniedCode() { return ERROR_ACCESS_DENIED; }
#else
uint32_t diskFullCode() { return ENOSPC; }
uint32_t accessDeniedCode() { return EACCES; }
#endif

std::string systemText(uint32_t code) {
    char text[1024];
    return std::string(text, systemErrorText(code, text, sizeof text));
}

#ifdef _WIN32
uint32_t nothingFoundCode() { return ERROR_FILE_NOT_FOUND; }
#else
uint32_t nothingFoundCode() { return ENOENT; }
#endif
