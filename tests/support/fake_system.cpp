#include "support/fake_system.h"

#include "platform/errors.h"
#include "platform/system_calls.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace {

FakeSystem& fakeOf(void* context) { return *static_cast<FakeSystem*>(context); }

SystemResult failed(const FakeSystem& fake) { return SystemResult{fake.errorCode}; }

const SystemCalls& real() { return kNativeSystemCalls; }

SystemResult openForReading(void* context, const char* name, FileHandle* file) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kOpenForReading)) return *file = kNoFile, failed(fake);
    SystemResult opened = real().openForReading(name, file);
    if (opened && fake.watch != nullptr) fake.watch->opened(name, *file);
    return opened;
}

SystemResult openForUpdating(void* context, const char* name, FileHandle* file) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kOpenForUpdating)) return *file = kNoFile, failed(fake);
    SystemResult opened = real().openForUpdating(name, file);
    if (opened && fake.watch != nullptr) fake.watch->opened(name, *file);
    return opened;
}

SystemResult createOrReplace(void* context, const char* name, FileHandle* file) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kCreateOrReplace)) return *file = kNoFile, failed(fake);
    if (fake.watch != nullptr) fake.watch->creating(name);
    SystemResult created = real().createOrReplace(name, file);
    if (created && fake.watch != nullptr) fake.watch->created(name, *file);
    return created;
}

SystemResult fileSize(void* context, FileHandle file, uint64_t* size) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kFileSize)) return failed(fake);
    return real().fileSize(file, size);
}

SystemResult seekFile(void* context, FileHandle file, int64_t distance, SeekOrigin origin, uint64_t* position) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kSeekFile)) return failed(fake);
    return real().seekFile(file, distance, origin, position);
}

SystemResult readFile(void* context, FileHandle file, void* data, uint32_t count, uint32_t* transferred) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kReadFile)) {
        if (!fake.shortTransfer || count == 0) return *transferred = 0, failed(fake);
        return real().readFile(file, data, count - 1, transferred);
    }
    return real().readFile(file, data, count, transferred);
}

// What a change tells the disk's model before it reaches the system.
void changing(const FakeSystem& fake, FileHandle file) {
    if (fake.watch != nullptr) fake.watch->changing(file);
}

// A short write is a disk that fills up part way: the bytes before moved,
// and the call fails with the reason, as the platform's own writes do.
SystemResult writeFile(void* context, FileHandle file, const void* data, uint32_t count, uint32_t* transferred) {
    FakeSystem& fake = fakeOf(context);
    fake.noteWrite(count);
    if (fake.failsNow(Call::kWriteFile)) {
        *transferred = 0;
        if (fake.shortTransfer && count > 0) {
            changing(fake, file);
            (void)real().writeFile(file, data, count - 1, transferred);
        }
        return failed(fake);
    }
    changing(fake, file);
    return real().writeFile(file, data, count, transferred);
}

SystemResult writeAt(void* context, FileHandle file, uint64_t offset, const void* data, uint32_t count,
                     uint32_t* transferred) {
    FakeSystem& fake = fakeOf(context);
    fake.noteWrite(count);
    if (fake.failsNow(Call::kWriteAt)) return *transferred = 0, failed(fake);
    changing(fake, file);
    return real().writeAt(file, offset, data, count, transferred);
}

// A failing repeated write of a disk that fills up moves part of the bytes.
SystemResult writeRepeatedAt(void* context, FileHandle file, uint64_t offset, const void* block, uint32_t blockSize,
                             uint64_t total, uint64_t* transferred) {
    FakeSystem& fake = fakeOf(context);
    fake.noteWrite(total);
    if (fake.failsNow(Call::kWriteRepeatedAt)) {
        *transferred = 0;
        if (fake.shortTransfer && total > 0) {
            changing(fake, file);
            (void)real().writeRepeatedAt(file, offset, block, blockSize, total / 2, transferred);
        }
        return failed(fake);
    }
    changing(fake, file);
    return real().writeRepeatedAt(file, offset, block, blockSize, total, transferred);
}

SystemResult setFileLength(void* context, FileHandle file, uint64_t length) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kSetFileLength)) return failed(fake);
    changing(fake, file);
    return real().setFileLength(file, length);
}

SystemResult flushFile(void* context, FileHandle file) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kFlushFile)) return failed(fake);
    SystemResult flushed = fake.flushesReachTheDisk ? real().flushFile(file) : SystemResult{};
    if (flushed && fake.watch != nullptr) fake.watch->flushed(file);
    return flushed;
}

void flushAhead(void* context, FileHandle file) {
    FakeSystem& fake = fakeOf(context);
    fake.failsNow(Call::kFlushAhead);
    if (fake.flushesReachTheDisk) real().flushAhead(file);
}

void closeFile(void* context, FileHandle file) {
    FakeSystem& fake = fakeOf(context);
    fake.failsNow(Call::kCloseFile);
    if (fake.watch != nullptr) fake.watch->closed(file);
    real().closeFile(file);
}

SystemResult fileStatus(void* context, const char* name, FileStatus* status) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kFileStatus)) return failed(fake);
    return real().fileStatus(name, status);
}

SystemResult renameReplacing(void* context, const char* from, const char* to) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kRenameReplacing)) return failed(fake);
    if (fake.watch != nullptr) fake.watch->replacing(to);
    // Without the flush of the folder it makes where flushes reach the disk.
    SystemResult renamed =
        fake.flushesReachTheDisk ? real().renameReplacing(from, to) : real().renameUnflushed(from, to);
    if (renamed && fake.watch != nullptr) fake.watch->renamed(from, to, true);
    return renamed;
}

SystemResult renameUnflushed(void* context, const char* from, const char* to) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kRenameUnflushed)) return failed(fake);
    if (fake.watch != nullptr) fake.watch->replacing(to);
    SystemResult renamed = real().renameUnflushed(from, to);
    if (renamed && fake.watch != nullptr) fake.watch->renamed(from, to, false);
    return renamed;
}

SystemResult flushWritten(void* context, const char* const* files, uint32_t count) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kFlushWritten)) return failed(fake);
    SystemResult flushed = fake.flushesReachTheDisk ? real().flushWritten(files, count) : SystemResult{};
    if (flushed && fake.watch != nullptr) fake.watch->flushedWritten(files, count);
    return flushed;
}

SystemResult removeFile(void* context, const char* name) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kRemoveFile)) return failed(fake);
    if (fake.watch != nullptr) fake.watch->replacing(name);
    SystemResult removed = real().removeFile(name);
    if (removed && fake.watch != nullptr) fake.watch->removed(name);
    return removed;
}

SystemResult freeSpace(void* context, const char* folder, uint64_t* bytes) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kFreeSpace)) return failed(fake);
    SystemResult measured = real().freeSpace(folder, bytes);
    if (measured && fake.freeSpaceLimit != 0 && *bytes > fake.freeSpaceLimit) *bytes = fake.freeSpaceLimit;
    return measured;
}

SystemResult setCurrentFolder(void* context, const char* folder) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kSetCurrentFolder)) return failed(fake);
    return real().setCurrentFolder(folder);
}

struct FolderReading {
    const FakeSystem& fake;
    void (*take)(void* reading, const FolderEntry& entry);
    void* reading;
};

// Hands each entry on, a name in lostNames marked lost.
void takeMarked(void* context, const FolderEntry& entry) {
    FolderReading* reading = static_cast<FolderReading*>(context);
    FolderEntry marked = entry;
    if (reading->fake.lostNames.count(entry.name) > 0) marked.nameLost = true;
    reading->take(reading->reading, marked);
}

SystemResult readFolder(void* context, const char* folder, void (*take)(void* reading, const FolderEntry& entry),
                        void* reading) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kReadFolder)) return failed(fake);
    FolderReading marking{fake, take, reading};
    return real().readFolder(folder, takeMarked, &marking);
}

SystemResult makeFolder(void* context, const char* folder) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kMakeFolder)) return failed(fake);
    SystemResult made = real().makeFolder(folder);
    if (made && fake.watch != nullptr) fake.watch->madeFolder(folder);
    return made;
}

SystemResult removeFolder(void* context, const char* folder) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kRemoveFolder)) return failed(fake);
    SystemResult removed = real().removeFolder(folder);
    if (removed && fake.watch != nullptr) fake.watch->removedFolder(folder);
    return removed;
}

SystemResult lockFolder(void* context, const char* folder, bool wait, FileHandle* lock) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kLockFolder)) return *lock = kNoFile, failed(fake);
    return real().lockFolder(folder, wait, lock);
}

void unlockFolder(void* context, FileHandle lock) {
    FakeSystem& fake = fakeOf(context);
    fake.failsNow(Call::kUnlockFolder);
    real().unlockFolder(lock);
}

SystemResult runProgram(void* context, const char* const* arguments, const char* folder, const char* outputName,
                        FileHandle keepOpen, int* exitCode) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kRunProgram)) return *exitCode = -1, failed(fake);
    if (fake.watch != nullptr) fake.watch->unmodelled("ran a program");
    return real().runProgram(arguments, folder, outputName, keepOpen, exitCode);
}

void* allocate(void* context, size_t bytes) {
    FakeSystem& fake = fakeOf(context);
    if (fake.failsNow(Call::kAllocate)) return nullptr;
    return real().allocate(bytes);
}

void release(void* context, void* block) {
    FakeSystem& fake = fakeOf(context);
    fake.failsNow(Call::kRelease);
    real().release(block);
}

constexpr SystemCallTable kFakeTable = {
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

}  // namespace

FakeSystem::FakeSystem() : calls_(kFakeTable, this) {}

bool FakeSystem::failsNow(Call call) {
    int number, overall;
    {
        std::lock_guard<std::mutex> held(lock_);
        number = ++counts_[static_cast<int>(call)];
        overall = ++allCalls;
    }
    if (beforeCall) beforeCall(call, number);
    if (stopAt > 0 && overall >= stopAt) return true;
    if (failOnlyCall == overall) return true;
    return failing == call && failOn == number;
}

void FakeSystem::noteWrite(uint64_t size) {
    std::lock_guard<std::mutex> held(lock_);
    writeSizes.push_back(size);
}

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
