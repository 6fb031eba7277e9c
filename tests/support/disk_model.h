#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/fake_system.h"

// What a disk holds of some folders after a loss of power, by the promises
// of the system calls and nothing more (SQLite's crash test is the model).
// A fake system tells it each change a run makes (FakeSystem::watch); the
// files change on the real disk as usual, and the model keeps, after each
// change, what the disk is sure to hold and what it may. A cut after any
// change puts the folders as the disk holds them then:
//
// - A file's bytes and length are those of its last flush: flushFile, or a
//   flushWritten that names it. Writes since are all lost, in-place changes
//   of a file that was there before included; nothing is torn in between.
//   A new file never flushed has no bytes on the disk: if its name survives,
//   it stands empty (as ext4 with noauto_da_alloc, xfs and btrfs leave a
//   renamed file whose data was never flushed). createOrReplace over a file
//   is such a new file in its place (the emptying is a change of its name).
// - A change of a name (a file made, renamed or removed, a folder made or
//   removed) is on the disk once a call promises it: renameReplacing when it
//   returns, and since it flushes the folder it renames into, every change
//   of a name in that folder made before it; renameUnflushed and a new
//   file's name once a flushWritten names the file (a flush of the file
//   alone does not); nothing else promises a removal or a new folder, but a
//   name on the disk brings the folders it lies in. Until then a change may
//   or may not have reached the disk, in the order the changes were made: a
//   cut takes the promised changes and the first `reached` of the others,
//   for each `reached` from none to all. Where the model could assume more
//   (a journal commits every earlier change, syncfs every file of the file
//   system, not only those flushWritten names), it does not.
//
// POSIX only: the Windows build runs the stopping sweeps, not these.
class DiskModel : public DiskWatch {
public:
    // What the folders (paths) hold now is on the disk.
    explicit DiskModel(const std::vector<std::string>& folders);
    ~DiskModel() override;
    DiskModel(const DiskModel&) = delete;
    DiskModel& operator=(const DiskModel&) = delete;

    void opened(const char* name, FileHandle file) override;
    void creating(const char* name) override;
    void created(const char* name, FileHandle file) override;
    void changing(FileHandle file) override;
    void flushed(FileHandle file) override;
    void closed(FileHandle file) override;
    void replacing(const char* name) override;
    void renamed(const char* from, const char* to, bool promised) override;
    void flushedWritten(const char* const* files, uint32_t count) override;
    void removed(const char* name) override;
    void madeFolder(const char* folder) override;
    void removedFolder(const char* folder) override;
    void unmodelled(const char* what) override;

    // The moments a power cut can fall: before the first change (0), and
    // after each change the run made.
    int moments() const;
    // The change that moment follows, in words.
    std::string after(int moment) const;
    // The changes of names made by then and not yet promised: a cut may
    // take the first 0 to this many of them.
    int pendingNames(int moment) const;
    // The disk at a cut at that moment that took the first `reached` of
    // them, as a text: two cuts of one text leave the same folders.
    std::string diskAt(int moment, int reached) const;
    // The files of finalNames (paths) that the disk names at that cut with
    // bytes that never reached it: made or put under that name by the run,
    // and not flushed since it was written (or last changed before its name
    // was), so that it stands empty or short.
    std::vector<std::string> unwrittenUnderFinalNames(int moment, int reached,
                                                      const std::set<std::string>& finalNames) const;
    // Puts the folders as the disk holds them at that cut. The model keeps
    // its copies, so that any other cut can follow; the run is over.
    void cut(int moment, int reached);
    // Changes the model cannot follow (outside its folders, a program run):
    // a sweep whose run made one proves nothing.
    const std::vector<std::string>& unmodelledCalls() const { return unmodelled_; }

private:
    // A file's bytes as they were at a flush (or as the folders held them
    // at the start): the file's own while they still are (file), else a
    // copy the model keeps. The first is none: a file never flushed.
    struct Bytes {
        int file = -1;
        std::string copy;
    };
    struct File {
        std::string path;  // where its bytes are now: its name, or a link the model keeps
        int onDisk;        // its Bytes on the disk
        uint64_t changes = 0;    // writes and changes of length so far
        uint64_t flushedAt = 0;  // changes when it was last flushed
    };
    struct FileAt {
        int onDisk;
        uint64_t changes, flushedAt;
    };
    enum class Change { kBind, kRename, kUnbind, kMakeFolder, kRemoveFolder };
    struct NameChange {
        Change change;
        std::string path, from;
        int file;
        uint64_t changes;  // the file's, when its name changed
        int promisedAt;    // the moment a call promised it; none yet: beyond every moment
    };
    struct Moment {
        std::string after;
        size_t changes;  // of names, made by then
        std::vector<FileAt> files;
    };
    struct Disk {
        std::map<std::string, std::pair<int, const NameChange*>> files;  // the file, the change that named it
        std::set<std::string> folders;
    };

    static std::string normal(const char* path);
    bool watched(const std::string& path) const;
    int fileAt(const std::string& path) const;
    void keepBytes(int file);
    void flushedNow(int file);
    void promise(size_t change);
    void changedName(NameChange change, bool promised);
    void mark(std::string after);
    Disk diskFor(int moment, int reached) const;
    std::string attic(const std::string& what);

    // What a cut put under a name, to know it again at the next.
    struct Placed {
        int bytes;
        ino_t identity;
        off_t size;
        struct timespec time;
    };

    mutable std::mutex lock_;
    std::vector<std::string> folders_;
    std::string attic_;
    int made_ = 0;
    std::vector<Bytes> bytes_;
    std::vector<File> files_;
    std::map<std::string, int> names_;  // what the run sees now
    std::map<FileHandle, int> handles_;
    std::set<std::string> foldersAtStart_;
    std::map<std::string, int> namesAtStart_;
    std::vector<NameChange> changes_;
    std::vector<Moment> moments_;
    std::vector<std::string> unmodelled_;
    bool frozen_ = false;
    std::map<std::string, Placed> placed_;
};
