// POSIX counterparts of the Windows file calls: a shared lock stands in for
// opening with read sharing, an exclusive one for opening without sharing.
// Each call hands back errno of the call that failed, read at once, so that
// nothing after it can change the code.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <sys/wait.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <csignal>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/system_calls.h"

namespace {

FileKind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::kRegular;
    if (S_ISDIR(mode)) return FileKind::kFolder;
    if (S_ISFIFO(mode)) return FileKind::kPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
    if (S_ISSOCK(mode)) return FileKind::kSocket;
    return FileKind::kOther;
}

SystemResult done() { return SystemResult{0}; }

// The code of the call that just failed; one that set none failed all the
// same.
SystemResult failed(int code = errno) { return SystemResult{code != 0 ? static_cast<uint32_t>(code) : uint32_t(EIO)}; }

// The size fstat found when a file was opened, until the first change through
// this layer: a repair asks for it right after the open, and the lock keeps
// other runs from changing it meanwhile. Saves a call per file.
// Tracks are decoded on several threads, each with files of its own; a
// descriptor's number passes from one thread to another when it is closed
// and opened again, so each slot is an atomic.
constexpr int kRememberedFiles = 1024;
std::atomic<uint64_t> rememberedSizePlusOne[kRememberedFiles];  // 0: not known

void rememberSize(int fd, uint64_t size) {
    if (fd < kRememberedFiles) rememberedSizePlusOne[fd].store(size + 1, std::memory_order_relaxed);
}

void forgetSize(FileHandle file) {
    if (file >= 0 && file < kRememberedFiles) rememberedSizePlusOne[file].store(0, std::memory_order_relaxed);
}

// The open never waits (a pipe without a writer would block a plain open),
// and only a regular file is kept: a folder, pipe, device or socket named like
// a track is refused as Windows refuses to open most of them. lock is
// LOCK_SH or LOCK_EX; one that another run's lock stands against is refused
// at once (EWOULDBLOCK).
SystemResult openLocked(const char* name, int flags, int lock, FileHandle* file) {
    *file = kNoFile;
    int fd = open(name, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return failed();
    struct stat info;
    int code = 0;
    if (fstat(fd, &info) != 0) {
        code = errno;
    } else if (!S_ISREG(info.st_mode)) {
        code = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    } else if (flock(fd, lock | LOCK_NB) != 0) {
        code = errno;
    }
    if (code != 0) {
        close(fd);
        return failed(code);
    }
    // No access hint: the kernel's read-ahead already follows sequential
    // reads, and a hint would cost a call for every file.
    rememberSize(fd, static_cast<uint64_t>(info.st_size));
    *file = fd;
    return done();
}

SystemResult openForReading(void*, const char* name, FileHandle* file) {
    return openLocked(name, O_RDONLY, LOCK_SH, file);
}

SystemResult openForReadingAlone(void*, const char* name, FileHandle* file) {
    return openLocked(name, O_RDONLY, LOCK_EX, file);
}

SystemResult openForUpdating(void*, const char* name, FileHandle* file) {
    return openLocked(name, O_RDWR, LOCK_EX, file);
}

// The file is emptied only once the lock is held, so a file that another
// program has open is left as it was. A link in the name's place is refused,
// so nothing is ever written where it leads.
SystemResult createOrReplace(void*, const char* name, FileHandle* file) {
    SystemResult opened = openLocked(name, O_WRONLY | O_CREAT | O_NOFOLLOW, LOCK_EX, file);
    if (opened && ftruncate(static_cast<int>(*file), 0) != 0) {
        int code = errno;
        close(static_cast<int>(*file));
        *file = kNoFile;
        return failed(code);
    }
    return opened;
}

SystemResult fileSize(void*, FileHandle file, uint64_t* size) {
    uint64_t remembered = file >= 0 && file < kRememberedFiles
                              ? rememberedSizePlusOne[file].load(std::memory_order_relaxed)
                              : 0;
    if (remembered != 0) {
        *size = remembered - 1;
        return done();
    }
    struct stat info;
    if (fstat(static_cast<int>(file), &info) != 0) return failed();
    *size = static_cast<uint64_t>(info.st_size);
    return done();
}

SystemResult seekFile(void*, FileHandle file, int64_t distance, SeekOrigin origin, uint64_t* position) {
    int whence = SEEK_SET;
    if (origin == SeekOrigin::kEnd) whence = SEEK_END;
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
    if (origin == SeekOrigin::kNextData) whence = SEEK_DATA;
    if (origin == SeekOrigin::kNextHole) whence = SEEK_HOLE;
#else
    if (origin == SeekOrigin::kNextHole) whence = SEEK_END, distance = 0;
#endif
    off_t result = lseek(static_cast<int>(file), distance, whence);
    // No data after the distance: the next data is at the end.
    if (result < 0 && errno == ENXIO && origin == SeekOrigin::kNextData) result = lseek(static_cast<int>(file), 0, SEEK_END);
    if (result < 0) return failed();
    *position = static_cast<uint64_t>(result);
    return done();
}

SystemResult readFile(void*, FileHandle file, void* data, uint32_t count, uint32_t* transferred) {
    *transferred = 0;
    while (*transferred < count) {
        ssize_t got = read(static_cast<int>(file), static_cast<char*>(data) + *transferred, count - *transferred);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed();
        if (got == 0) break;
        *transferred += static_cast<uint32_t>(got);
    }
    return done();
}

SystemResult writeFile(void*, FileHandle file, const void* data, uint32_t count, uint32_t* transferred) {
    forgetSize(file);
    *transferred = 0;
    while (*transferred < count) {
        ssize_t put =
            write(static_cast<int>(file), static_cast<const char*>(data) + *transferred, count - *transferred);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return failed();
        if (put == 0) return failed(ENOSPC);
        *transferred += static_cast<uint32_t>(put);
    }
    return done();
}

SystemResult writeAt(void*, FileHandle file, uint64_t offset, const void* data, uint32_t count, uint32_t* transferred) {
    forgetSize(file);
    *transferred = 0;
    while (*transferred < count) {
        ssize_t put = pwrite(static_cast<int>(file), static_cast<const char*>(data) + *transferred,
                             count - *transferred, static_cast<off_t>(offset + *transferred));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return failed();
        if (put == 0) return failed(ENOSPC);
        *transferred += static_cast<uint32_t>(put);
    }
    return done();
}

// One pwritev carries up to IOV_MAX copies of the block; a short write
// resumes inside the block where it stopped.
SystemResult writeRepeatedAt(void*, FileHandle file, uint64_t offset, const void* block, uint32_t blockSize,
                             uint64_t total, uint64_t* transferred) {
    forgetSize(file);
    *transferred = 0;
    const char* bytes = static_cast<const char*>(block);
    // The call's own: tracks decoded side by side pad their files at once.
    std::vector<struct iovec> pieces(IOV_MAX);
    while (*transferred < total) {
        int count = 0;
        uint64_t planned = 0;
        uint32_t start = static_cast<uint32_t>(*transferred % blockSize);
        while (count < IOV_MAX && *transferred + planned < total) {
            uint64_t left = total - *transferred - planned;
            uint32_t length = blockSize - start;
            if (left < length) length = static_cast<uint32_t>(left);
            pieces[count].iov_base = const_cast<char*>(bytes + start);
            pieces[count].iov_len = length;
            planned += length;
            start = 0;
            ++count;
        }
        ssize_t put = pwritev(static_cast<int>(file), pieces.data(), count, static_cast<off_t>(offset + *transferred));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return failed();
        if (put == 0) return failed(ENOSPC);
        *transferred += static_cast<uint64_t>(put);
    }
    return done();
}

SystemResult setFileLength(void*, FileHandle file, uint64_t length) {
    forgetSize(file);
    return ftruncate(static_cast<int>(file), static_cast<off_t>(length)) == 0 ? done() : failed();
}

// One flush at a time runs on a thread of its own, on a duplicate of the
// file's descriptor, so the caller goes on writing meanwhile; handing the disk
// the data early is what lets the last flush be short. flushFile need not
// wait for it (fsync covers what it has not yet written); closeFile waits
// for a flush of its own file, since the duplicate shares the file's lock,
// which the caller expects gone with the close. The state lives on the
// heap, made by the first flush ahead (a program that never asks for one
// pays nothing), and is never freed, so no exit tears it down under a
// running flush. Files are closed on every thread that decodes, so the
// pointer is an atomic.
struct BackgroundFlush {
    std::mutex lock;
    std::condition_variable ended;
    int file = -1;  // the descriptor whose flush runs, if any
};

std::atomic<BackgroundFlush*> backgroundFlush{nullptr};

void flushAhead(void*, FileHandle file) {
    BackgroundFlush* made = backgroundFlush.load(std::memory_order_acquire);
    if (made == nullptr) {
        auto* fresh = new BackgroundFlush;
        made = backgroundFlush.compare_exchange_strong(made, fresh, std::memory_order_acq_rel) ? fresh : made;
        if (made != fresh) delete fresh;
    }
    BackgroundFlush& state = *made;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        if (state.file >= 0) return;
        state.file = static_cast<int>(file);
    }
    int copy = fcntl(static_cast<int>(file), F_DUPFD_CLOEXEC, 0);
    bool started = false;
    if (copy >= 0) {
        try {
            std::thread([copy, &state] {
                fdatasync(copy);
                close(copy);
                std::lock_guard<std::mutex> hold(state.lock);
                state.file = -1;
                state.ended.notify_all();
            }).detach();
            started = true;
        } catch (const std::system_error&) {
            close(copy);
        }
    }
    if (!started) {
        std::lock_guard<std::mutex> hold(state.lock);
        state.file = -1;
    }
}

SystemResult flushFile(void*, FileHandle file) { return fsync(static_cast<int>(file)) == 0 ? done() : failed(); }

void closeFile(void*, FileHandle file) {
    if (BackgroundFlush* made = backgroundFlush.load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> hold(made->lock);
        made->ended.wait(hold, [made, file] { return made->file != static_cast<int>(file); });
    }
    forgetSize(file);
    close(static_cast<int>(file));
}

// The name is looked at itself first: only a link costs a second call.
SystemResult fileStatus(void*, const char* name, FileStatus* status) {
    struct stat info;
    int looked = lstat(name, &info);
    bool link = looked == 0 && S_ISLNK(info.st_mode);
    if (link) looked = stat(name, &info);
    if (looked != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return failed();
        *status = FileStatus{FileKind::kMissing, 0, 0, 0};
        status->link = link;
        return done();
    }
    *status = FileStatus{kindOfMode(info.st_mode), static_cast<uint64_t>(info.st_size), static_cast<uint64_t>(info.st_dev),
                         static_cast<uint64_t>(info.st_ino),
                         static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000u + uint64_t(info.st_mtim.tv_nsec),
                         link};
    return done();
}

// The folder of a path (ending in its separator), "." for a bare name.
std::string folderOf(const char* path) {
    const char* separator = std::strrchr(path, '/');
    return separator == nullptr ? std::string(".") : std::string(path, separator - path + 1);
}

// A folder's entries on the disk. A file system that cannot flush a folder
// (EINVAL) writes its entries with the files they name.
SystemResult flushFolder(const std::string& folder) {
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return failed();
    int code = fsync(descriptor) == 0 ? 0 : errno;
    close(descriptor);
    return code == 0 || code == EINVAL ? done() : failed(code);
}

// The file is flushed again under its new name, then its folder (and the
// one it left): Linux's vfat writes the entry of a name renamed over another
// only with the file itself, so a file flushed, renamed and its folder
// flushed is still lost at a power cut there; on the other systems the
// rename's own commit carries both, and the second flush finds nothing left.
SystemResult renameReplacing(void*, const char* from, const char* to) {
    if (rename(from, to) != 0) return failed();
    int file = open(to, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) return failed();
    int code = fsync(file) == 0 ? 0 : errno;
    close(file);
    if (code != 0) return failed(code);
    std::string folder = folderOf(to), left = folderOf(from);
    SystemResult flushed = flushFolder(folder);
    if (flushed && left != folder) flushed = flushFolder(left);
    return flushed;
}

SystemResult renameUnflushed(void*, const char* from, const char* to) {
    return rename(from, to) == 0 ? done() : failed();
}

// syncfs writes every dirty file of the file system and waits for the disk
// once, where an fsync of each waits once a file (a virtual machine's disk
// drains its host's cache at each of them). Since Linux 5.8 it also says
// when an earlier write back of the file system failed.
SystemResult flushWritten(void*, const char* const* files, uint32_t count) {
    std::vector<dev_t> flushed;
    for (uint32_t k = 0; k < count; ++k) {
        struct stat info;
        if (stat(files[k], &info) != 0) return failed();
        bool seen = false;
        for (dev_t device : flushed) seen = seen || device == info.st_dev;
        if (seen) continue;
        int file = open(files[k], O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (file < 0) return failed();
        bool synced = syncfs(file) == 0;
        int code = errno;
        close(file);
        if (!synced) return failed(code);
        flushed.push_back(info.st_dev);
    }
    return done();
}

SystemResult removeFile(void*, const char* name) { return unlink(name) == 0 ? done() : failed(); }

SystemResult freeSpace(void*, const char* folder, uint64_t* bytes) {
    struct statvfs info;
    if (statvfs(folder, &info) != 0) return failed();
    *bytes = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    return done();
}

SystemResult setCurrentFolder(void*, const char* folder) { return chdir(folder) == 0 ? done() : failed(); }

SystemResult readFolder(void*, const char* folder, void (*take)(void* reading, const FolderEntry& entry),
                        void* reading) {
    int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return failed();
    DIR* entries = fdopendir(descriptor);
    if (entries == nullptr) {
        int code = errno;
        close(descriptor);
        return failed(code);
    }
    errno = 0;
    while (struct dirent* found = readdir(entries)) {
        const char* name = found->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        unsigned char type = found->d_type;
        struct stat info;
        FileKind kind = FileKind::kOther;
        if (type == DT_UNKNOWN && fstatat(descriptor, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
            kind = kindOfMode(info.st_mode);
        }
        kind = type == DT_DIR    ? FileKind::kFolder
               : type == DT_REG  ? FileKind::kRegular
               : type == DT_FIFO ? FileKind::kPipe
               : type == DT_CHR || type == DT_BLK ? FileKind::kDevice
               : type == DT_SOCK ? FileKind::kSocket
                                 : kind;
        uint64_t size = 0;
        // A size, and what a link leads to, take a look at the file itself;
        // a link to a folder stays kOther, so that a walk never follows one.
        if (type == DT_REG || type == DT_LNK) {
            bool reached = fstatat(descriptor, name, &info, 0) == 0;
            if (reached && S_ISREG(info.st_mode)) {
                kind = FileKind::kRegular;
                size = static_cast<uint64_t>(info.st_size);
            } else if (type == DT_LNK) {
                kind = reached && !S_ISDIR(info.st_mode) ? kindOfMode(info.st_mode)
                       : reached                         ? FileKind::kOther
                                                         : FileKind::kBrokenLink;
            }
        }
        take(reading, FolderEntry{name, kind, size, std::strlen(name) >= kMaxPath});
        errno = 0;
    }
    int code = errno;
    closedir(entries);
    return code == 0 ? done() : failed(code);
}

SystemResult makeFolder(void*, const char* folder) { return mkdir(folder, 0777) == 0 ? done() : failed(); }

SystemResult removeFolder(void*, const char* folder) { return rmdir(folder) == 0 ? done() : failed(); }

// A lock on the folder's own descriptor: the kernel lets it go with the
// process, and it stands in no other program's way. A folder removed (and
// made again) while the lock was waited for is locked again under its name.
SystemResult lockFolder(void*, const char* folder, bool wait, FileHandle* lock) {
    *lock = kNoFile;
    for (;;) {
        int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) return failed();
        while (flock(descriptor, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
            if (errno == EINTR) continue;
            int code = errno;
            close(descriptor);
            return failed(code);
        }
        struct stat locked, named;
        if (fstat(descriptor, &locked) != 0 || stat(folder, &named) != 0) {
            int code = errno;
            close(descriptor);
            return failed(code);
        }
        if (locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            *lock = descriptor;
            return done();
        }
        close(descriptor);
    }
}

void unlockFolder(void*, FileHandle lock) { close(static_cast<int>(lock)); }

// The program gets a process group of its own, so that a key pressed at the
// terminal reaches this program alone, which then ends it; on Linux the
// kernel also ends it when this process dies, even by a signal no handler
// sees. An exec that fails reports its error through a pipe closed on exec.
SystemResult runProgram(void*, const char* const* arguments, const char* folder, const char* outputName,
                        FileHandle keepOpen, int* exitCode) {
    *exitCode = -1;
    int output = -1;
    if (outputName != nullptr) {
        output = open(outputName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (output < 0) return failed();
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        int code = errno;
        if (output >= 0) close(output);
        return failed(code);
    }
    pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
#ifdef __linux__
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
#endif
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        if (keepOpen >= 0) fcntl(static_cast<int>(keepOpen), F_SETFD, 0);
        if (chdir(folder) == 0) execvp(arguments[0], const_cast<char* const*>(arguments));
        int code = errno;
        ssize_t written = write(report[1], &code, sizeof code);
        (void)written;
        _exit(127);
    }
    int code = child < 0 ? errno : 0;
    close(report[1]);
    if (output >= 0) close(output);
    if (child > 0) {
        ssize_t got;
        while ((got = read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
        }
        if (got != sizeof code) code = 0;
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (code == 0 && WIFEXITED(status)) *exitCode = WEXITSTATUS(status);
        if (code == 0 && !WIFEXITED(status)) code = EINTR;
    }
    close(report[0]);
    return code == 0 ? done() : failed(code);
}

void* allocate(void*, size_t bytes) { return std::malloc(bytes); }

void release(void*, void* block) { std::free(block); }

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
