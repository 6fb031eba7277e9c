#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/system_calls.h"

// A system-call table in front of the platform's own: it counts every call,
// records the size of every write, and can make the Nth call of one kind fail
// (with an error code) or, for reads and writes, move fewer bytes than asked.

enum class Call {
    kOpenForReading,
    kOpenForUpdating,
    kCreateOrReplace,
    kFileSize,
    kSeekFile,
    kReadFile,
    kWriteFile,
    kWriteAt,
    kWriteRepeatedAt,
    kSetFileLength,
    kFlushFile,
    kFlushAhead,
    kCloseFile,
    kFileStatus,
    kRenameReplacing,
    kRenameUnflushed,
    kFlushWritten,
    kRemoveFile,
    kFreeSpace,
    kSetCurrentFolder,
    kReadFolder,
    kMakeFolder,
    kRemoveFolder,
    kLockFolder,
    kUnlockFolder,
    kRunProgram,
    kAllocate,
    kRelease,
    kCallKinds
};

// What a fake's calls tell of the changes they make, once the platform's
// call has made them (before it, for the file that loses its bytes or its
// name): the loss-of-power sweeps' model of the disk (support/disk_model.h)
// follows the run with it.
class DiskWatch {
public:
    virtual ~DiskWatch() = default;
    virtual void opened(const char* name, FileHandle file) = 0;
    virtual void creating(const char* name) = 0;  // before: a file there is emptied
    virtual void created(const char* name, FileHandle file) = 0;
    virtual void changing(FileHandle file) = 0;  // before a write or a change of length
    virtual void flushed(FileHandle file) = 0;
    virtual void closed(FileHandle file) = 0;
    virtual void replacing(const char* name) = 0;  // before a rename over it, or its removal
    // promised: renameReplacing's new name is on the disk when it returns,
    // renameUnflushed's only once a flushWritten names it.
    virtual void renamed(const char* from, const char* to, bool promised) = 0;
    virtual void flushedWritten(const char* const* files, uint32_t count) = 0;
    virtual void removed(const char* name) = 0;
    virtual void madeFolder(const char* folder) = 0;
    virtual void removedFolder(const char* folder) = 0;
    virtual void unmodelled(const char* what) = 0;  // a program run, whose changes no call tells
};

// One fake, its state in the context of the calls it hands out, so that each
// test, and each thread of one, holds a fake of its own. A run may make its
// calls from several threads at once (tracks decoded side by side); what it
// counted is read once the run has returned.
class FakeSystem {
public:
    FakeSystem();
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    // The calls a run is handed: this fake's, in front of the platform's.
    const SystemCalls& calls() const { return calls_; }

    int allCalls = 0;
    std::vector<uint64_t> writeSizes;  // of every write of any kind, in order
    Call failing = Call::kCallKinds;   // none
    int failOn = 0;                    // 1 for the first call of that kind
    // The failing read moves one byte less and succeeds, as at the end of a
    // file; the failing write moves one byte less and fails, as on a disk
    // that fills up.
    bool shortTransfer = false;
    uint32_t errorCode = 0;
    // Runs before each call is passed on, on the thread that makes it, with
    // no lock held.
    std::function<void(Call call, int number)> beforeCall;
    // From this call on (counting calls of every kind from 1) every call that
    // can fail fails with errorCode, as if the process had died there; calls
    // that cannot fail (closing, hints) still reach the system, as the system closes
    // a dead process's files.
    int stopAt = 0;
    int failOnlyCall = 0;         // this one call (counting every kind from 1) fails; the rest work
    uint64_t freeSpaceLimit = 0;  // a disk with no more than this free; 0: as the system says
    // Names a reading of a folder hands out as lost, as Windows hands out a
    // name the code page cannot hold.
    std::set<std::string> lostNames;
    // Told of every change that reaches the system; none when null.
    DiskWatch* watch = nullptr;
    // False: flushes (and renameReplacing's of its folder) succeed without
    // waiting for the disk, where a disk model decides what a flush put
    // there: each real one takes a millisecond or more on this machine.
    bool flushesReachTheDisk = true;
    int count(Call call) const { return counts_[static_cast<int>(call)]; }

    // The number-th call of this kind fails with code; with shortTransfer it
    // moves one byte less than asked (see shortTransfer).
    void failAt(Call call, int number, uint32_t code, bool shortTransfer = false) {
        failing = call;
        failOn = number;
        errorCode = code;
        this->shortTransfer = shortTransfer;
    }

    void stopFrom(int number, uint32_t code) {
        stopAt = number;
        errorCode = code;
    }

    void failOnly(int number, uint32_t code) {
        failOnlyCall = number;
        errorCode = code;
    }

    // Counts the call and tells whether it is the one that must fail (the
    // table's calls ask it first).
    bool failsNow(Call call);
    void noteWrite(uint64_t size);

private:
    int counts_[static_cast<int>(Call::kCallKinds)] = {};
    std::mutex lock_;
    SystemCalls calls_;
};

// Error codes the fake fails with, in this system's own terms.
uint32_t diskFullCode();
uint32_t accessDeniedCode();

// The system's text for code as error reports show it, CR LF included.
std::string systemText(uint32_t code);
// The code a search that matches nothing leaves behind.
uint32_t nothingFoundCode();
