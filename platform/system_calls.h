#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/path_limit.h"

// What the engine needs from the operating system's files, folders and heap.
// The calls sit in a table that each run is handed with a context of its
// own, so that tests can put a failing fake in front of the platform's own
// implementation.

using FileHandle = intptr_t;
constexpr FileHandle kNoFile = -1;

// kNextData and kNextHole find, from the distance on, where the file's
// next written bytes start and where they end: a sparse file's holes hold
// only zeros and need not be read. Where the system does not say, the whole
// file is data; at its end, both are its length.
enum class SeekOrigin { kBegin, kEnd, kNextData, kNextHole };

// What a name stands for. A link is looked through: kBrokenLink is one that
// leads nowhere (or round in a loop); kOther is anything else no track can be
// (a link to a folder, say).
enum class FileKind { kMissing, kRegular, kFolder, kPipe, kDevice, kSocket, kBrokenLink, kOther };

// One entry of a folder as a reading of the folder hands it over.
struct FolderEntry {
    const char* name;  // bare name, letter case as stored
    FileKind kind;
    uint64_t size;  // a regular file's, through a link too; 0 for anything else
    // The system could hand the name over only with characters replaced
    // (each by a '?'), or it is too long for this program to hold: no call
    // can open the entry by it.
    bool nameLost;
};

// What a name in the current folder is, found without opening it (opening a
// pipe or a device can block). Links are followed: identity is that of the
// file they lead to, so two names of one file have equal device and identity.
struct FileStatus {
    FileKind kind;
    uint64_t size;
    uint64_t device;
    uint64_t identity;
    // When its bytes last changed, in the system's own units: only ever
    // compared with another reading of the same file.
    uint64_t modified = 0;
    // The name itself is a link (a symbolic link, or on Windows any reparse
    // point): what the rest says is of what it leads to.
    bool link = false;
};

// What a call to the system came to: done, or the system's code for why
// not (never 0 for a call that failed). A short count of bytes moved is no
// failure of the call: its caller judges it.
struct [[nodiscard]] SystemResult {
    uint32_t code = 0;
    explicit operator bool() const { return code == 0; }
};

// Each call is handed the context of the SystemCalls it is made through
// (the platform's calls need none). A table is filled by name, with
// designated initializers, so that two calls of one signature cannot change
// places unseen: out of order, the compiler refuses it.
struct SystemCallTable {
    // Files are opened for one operation, with a sequential-access hint. Only
    // regular files open, and an open never waits: a pipe, device or folder
    // is refused, and so is a file another program holds in a way this open
    // cannot share (heldByAnotherProgram tells the code). A file opened for
    // reading shares it with other readers and keeps writers out, or, in
    // kExclusiveSystemCalls, keeps every other program out.
    SystemResult (*openForReading)(void* context, const char* name, FileHandle* file);  // existing files only
    // Reading and writing, exclusively (no other program may open the file
    // meanwhile): existing files only, never creates.
    SystemResult (*openForUpdating)(void* context, const char* name, FileHandle* file);
    SystemResult (*createOrReplace)(void* context, const char* name, FileHandle* file);  // never through a link
    SystemResult (*fileSize)(void* context, FileHandle file, uint64_t* size);
    SystemResult (*seekFile)(void* context, FileHandle file, int64_t distance, SeekOrigin origin, uint64_t* position);
    // Both report how many bytes moved; a short count without an error is
    // possible (end of file, full disk) and is the caller's to judge.
    SystemResult (*readFile)(void* context, FileHandle file, void* data, uint32_t count, uint32_t* transferred);
    SystemResult (*writeFile)(void* context, FileHandle file, const void* data, uint32_t count, uint32_t* transferred);
    // Writes at offset without moving the position; a short count is the
    // caller's to judge, as with writeFile.
    SystemResult (*writeAt)(void* context, FileHandle file, uint64_t offset, const void* data, uint32_t count,
                            uint32_t* transferred);
    // Writes total bytes from offset on, the block's bytes over and over
    // (block holds blockSize bytes), in as few calls to the system as it can.
    SystemResult (*writeRepeatedAt)(void* context, FileHandle file, uint64_t offset, const void* block,
                                    uint32_t blockSize, uint64_t total, uint64_t* transferred);
    SystemResult (*setFileLength)(void* context, FileHandle file, uint64_t length);  // cuts, or extends with zeros
    // Returns once the file's data and length are on the disk.
    SystemResult (*flushFile)(void* context, FileHandle file);
    // Starts putting what was written to the file on the disk and returns
    // without waiting, so a long write and the disk work side by side (a
    // flush already under way takes the place of a new one). Closing the
    // file waits for a flush of it; flushFile flushes whatever is left. Only
    // a hint: where the system has no use for it, nothing happens.
    void (*flushAhead)(void* context, FileHandle file);
    void (*closeFile)(void* context, FileHandle file);

    SystemResult (*fileStatus)(void* context, const char* name, FileStatus* status);  // kMissing is a success
    // Replaces to with from in one step: a reader sees the old file or the
    // new one, never a mix; a link named to is replaced, not followed. The
    // caller has flushed from; the call returns once the file is on the disk
    // under its new name, its folder (and the one it left) too.
    SystemResult (*renameReplacing)(void* context, const char* from, const char* to);
    // As renameReplacing, but the new name may reach the disk only with a
    // later flushWritten of it: many files put in place for one wait on the
    // disk. The caller has put from on the disk (flushWritten) before.
    SystemResult (*renameUnflushed)(void* context, const char* from, const char* to);
    // Returns once each file or folder named (paths), its data and the
    // folder entry that names it, is on the disk, however it was written: on
    // systems that can, with one flush of each file system they lie on, where
    // a flush of each file would wait for the disk once a file.
    SystemResult (*flushWritten)(void* context, const char* const* files, uint32_t count);
    SystemResult (*removeFile)(void* context, const char* name);
    // Bytes the file system that holds folder can still take.
    SystemResult (*freeSpace)(void* context, const char* folder, uint64_t* bytes);

    // The folder the Windows program's file dialog opens in first.
    SystemResult (*setCurrentFolder)(void* context, const char* folder);
    // Every entry of folder (a path), hidden ones included, "." and ".."
    // left out, in the order the system keeps them, handed to take one by
    // one. Links are looked through to a regular file only: a link to a
    // folder is kOther, so a walk never follows one.
    SystemResult (*readFolder)(void* context, const char* folder,
                               void (*take)(void* reading, const FolderEntry& entry), void* reading);
    // A new, empty folder; fails when the name is taken. Its entry reaches
    // the disk with a later flushWritten of it.
    SystemResult (*makeFolder)(void* context, const char* folder);
    SystemResult (*removeFolder)(void* context, const char* folder);  // an empty one
    // The lock this program's runs take on a set's folder while they change
    // the set, so that two never work on one set at once: held until
    // unlockFolder, or until the process ends, however it ends. Without
    // wait, a lock another run holds is refused at once (the code is
    // busyErrorCode()); with it, the call waits for that run to end.
    SystemResult (*lockFolder)(void* context, const char* folder, bool wait, FileHandle* lock);
    void (*unlockFolder)(void* context, FileHandle lock);

    // Runs program (found as the system finds commands) with arguments
    // (arguments[0] is the program, ended by a null) in folder (its current
    // folder there), its output and errors going to the file outputName (a
    // null: where this process's go), and waits for it. The program cannot
    // outlive this process: it is ended when this process ends, however that
    // happens. keepOpen (or kNoFile) stays open in it, so that an exclusive
    // lock held through it lasts as long as either process. Fails when it
    // could not be started or did not end on its own; exitCode then is -1.
    SystemResult (*runProgram)(void* context, const char* const* arguments, const char* folder,
                               const char* outputName, FileHandle keepOpen, int* exitCode);

    void* (*allocate)(void* context, size_t bytes);  // null when there is no room
    void (*release)(void* context, void* block);
};


// The calls a run makes: a table and the context its calls are handed, as
// sqlite3_vfs carries pAppData, so that each test (and each thread of one)
// puts a fake of its own in front of the system, with its state in the
// context rather than in a global. Passed by reference, as the table was;
// each call reads as a call of the table's.
class SystemCalls {
public:
    constexpr SystemCalls(const SystemCallTable& table, void* context) : table_(&table), context_(context) {}

    SystemResult openForReading(const char* name, FileHandle* file) const {
        return table_->openForReading(context_, name, file);
    }
    SystemResult openForUpdating(const char* name, FileHandle* file) const {
        return table_->openForUpdating(context_, name, file);
    }
    SystemResult createOrReplace(const char* name, FileHandle* file) const {
        return table_->createOrReplace(context_, name, file);
    }
    SystemResult fileSize(FileHandle file, uint64_t* size) const { return table_->fileSize(context_, file, size); }
    SystemResult seekFile(FileHandle file, int64_t distance, SeekOrigin origin, uint64_t* position) const {
        return table_->seekFile(context_, file, distance, origin, position);
    }
    SystemResult readFile(FileHandle file, void* data, uint32_t count, uint32_t* transferred) const {
        return table_->readFile(context_, file, data, count, transferred);
    }
    SystemResult writeFile(FileHandle file, const void* data, uint32_t count, uint32_t* transferred) const {
        return table_->writeFile(context_, file, data, count, transferred);
    }
    SystemResult writeAt(FileHandle file, uint64_t offset, const void* data, uint32_t count,
                         uint32_t* transferred) const {
        return table_->writeAt(context_, file, offset, data, count, transferred);
    }
    SystemResult writeRepeatedAt(FileHandle file, uint64_t offset, const void* block, uint32_t blockSize,
                                 uint64_t total, uint64_t* transferred) const {
        return table_->writeRepeatedAt(context_, file, offset, block, blockSize, total, transferred);
    }
    SystemResult setFileLength(FileHandle file, uint64_t length) const {
        return table_->setFileLength(context_, file, length);
    }
    SystemResult flushFile(FileHandle file) const { return table_->flushFile(context_, file); }
    void flushAhead(FileHandle file) const { table_->flushAhead(context_, file); }
    void closeFile(FileHandle file) const { table_->closeFile(context_, file); }
    SystemResult fileStatus(const char* name, FileStatus* status) const {
        return table_->fileStatus(context_, name, status);
    }
    SystemResult renameReplacing(const char* from, const char* to) const {
        return table_->renameReplacing(context_, from, to);
    }
    SystemResult renameUnflushed(const char* from, const char* to) const {
        return table_->renameUnflushed(context_, from, to);
    }
    SystemResult flushWritten(const char* const* files, uint32_t count) const {
        return table_->flushWritten(context_, files, count);
    }
    SystemResult removeFile(const char* name) const { return table_->removeFile(context_, name); }
    SystemResult freeSpace(const char* folder, uint64_t* bytes) const {
        return table_->freeSpace(context_, folder, bytes);
    }
    SystemResult setCurrentFolder(const char* folder) const { return table_->setCurrentFolder(context_, folder); }
    SystemResult readFolder(const char* folder, void (*take)(void* reading, const FolderEntry& entry),
                            void* reading) const {
        return table_->readFolder(context_, folder, take, reading);
    }
    SystemResult makeFolder(const char* folder) const { return table_->makeFolder(context_, folder); }
    SystemResult removeFolder(const char* folder) const { return table_->removeFolder(context_, folder); }
    SystemResult lockFolder(const char* folder, bool wait, FileHandle* lock) const {
        return table_->lockFolder(context_, folder, wait, lock);
    }
    void unlockFolder(FileHandle lock) const { table_->unlockFolder(context_, lock); }
    SystemResult runProgram(const char* const* arguments, const char* folder, const char* outputName,
                            FileHandle keepOpen, int* exitCode) const {
        return table_->runProgram(context_, arguments, folder, outputName, keepOpen, exitCode);
    }
    void* allocate(size_t bytes) const { return table_->allocate(context_, bytes); }
    void release(void* block) const { table_->release(context_, block); }

private:
    const SystemCallTable* table_;
    void* context_;
};

// The platform's own calls: constant data, which each program hands the
// engine (tests hand it a fake instead). Reads share: runs that only read a
// set, and other programs that read it, read it side by side, while a file
// that is changed or made is its run's alone.
extern const SystemCalls kNativeSystemCalls;
// The same calls, but a file opened for reading is this run's alone too: the
// Windows program opens every file so, and a file another program reads is
// then one it cannot open until that program has let it go.
extern const SystemCalls kExclusiveSystemCalls;
