// POSIX counterparts of the Windows file calls: an exclusive lock stands in for
// opening without sharing, and errno is cleared first so that a short transfer
// without an error never reports a stale code.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix/wildcard.h"
#include "platform/system_calls.h"

namespace {

// A folder opens for reading on POSIX; the first read then fails with EISDIR,
// where Windows refuses the open itself.
FileHandle openLocked(const char* name, int flags) {
    errno = 0;
    int fd = open(name, flags | O_CLOEXEC, 0666);
    if (fd < 0) return kNoFile;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int code = errno;
        close(fd);
        errno = code;
        return kNoFile;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

FileHandle openForReading(const char* name) { return openLocked(name, O_RDONLY); }

FileHandle openForWriting(const char* name) { return openLocked(name, O_WRONLY); }

// The file is emptied only once the lock is held, so a file that another
// program has open is left as it was.
FileHandle createOrReplace(const char* name) {
    FileHandle file = openLocked(name, O_WRONLY | O_CREAT);
    if (file != kNoFile && ftruncate(static_cast<int>(file), 0) != 0) {
        int code = errno;
        close(static_cast<int>(file));
        errno = code;
        return kNoFile;
    }
    return file;
}

bool fileSize(FileHandle file, uint64_t* size) {
    errno = 0;
    struct stat info;
    if (fstat(static_cast<int>(file), &info) != 0) return false;
    *size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool seekFile(FileHandle file, int64_t distance, SeekOrigin origin, uint64_t* position) {
    errno = 0;
    off_t result = lseek(static_cast<int>(file), distance, origin == SeekOrigin::kBegin ? SEEK_SET : SEEK_END);
    if (result < 0) return false;
    *position = static_cast<uint64_t>(result);
    return true;
}

bool readFile(FileHandle file, void* data, uint32_t count, uint32_t* transferred) {
    errno = 0;
    *transferred = 0;
    while (*transferred < count) {
        ssize_t got = read(static_cast<int>(file), static_cast<char*>(data) + *transferred, count - *transferred);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        *transferred += static_cast<uint32_t>(got);
    }
    return true;
}

bool writeFile(FileHandle file, const void* data, uint32_t count, uint32_t* transferred) {
    errno = 0;
    *transferred = 0;
    while (*transferred < count) {
        ssize_t put =
            write(static_cast<int>(file), static_cast<const char*>(data) + *transferred, count - *transferred);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        *transferred += static_cast<uint32_t>(put);
    }
    return true;
}

bool setEndOfFile(FileHandle file) {
    errno = 0;
    off_t position = lseek(static_cast<int>(file), 0, SEEK_CUR);
    return position >= 0 && ftruncate(static_cast<int>(file), position) == 0;
}

void closeFile(FileHandle file) { close(static_cast<int>(file)); }

struct Search {
    DIR* folder;
    char pattern[kMaxPath];
};

// Every entry counts, hidden ones and folders too, as on Windows; a folder
// has no size there, and neither does an entry that cannot be looked at.
bool nextMatch(Search* search, FoundEntry* entry) {
    errno = 0;
    while (struct dirent* found = readdir(search->folder)) {
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0) continue;
        if (std::strlen(found->d_name) >= sizeof entry->name) continue;
        if (!matchesWildcard(search->pattern, found->d_name)) continue;
        std::strcpy(entry->name, found->d_name);
        struct stat info;
        bool sized = stat(found->d_name, &info) == 0 && !S_ISDIR(info.st_mode);
        entry->sizeLow = sized ? static_cast<uint32_t>(info.st_size) : 0;
        return true;
    }
    if (errno == 0) errno = ENOENT;
    return false;
}

void findClose(SearchHandle handle) {
    Search* search = static_cast<Search*>(handle);
    closedir(search->folder);
    delete search;
}

SearchHandle findFirst(const char* pattern, FoundEntry* entry) {
    if (std::strlen(pattern) >= kMaxPath) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    errno = 0;
    DIR* folder = opendir(".");
    if (folder == nullptr) return nullptr;
    Search* search = new Search{folder, {}};
    std::strcpy(search->pattern, pattern);
    if (!nextMatch(search, entry)) {
        int code = errno;
        findClose(search);
        errno = code;
        return nullptr;
    }
    return search;
}

bool findNext(SearchHandle search, FoundEntry* entry) { return nextMatch(static_cast<Search*>(search), entry); }

bool setCurrentFolder(const char* folder) {
    errno = 0;
    return chdir(folder) == 0;
}

void* allocate(size_t bytes) {
    errno = 0;
    return std::malloc(bytes);
}

void release(void* block) { std::free(block); }

const SystemCalls kPosixCalls = {
    openForReading, openForWriting, createOrReplace, fileSize,  seekFile,         readFile,
    writeFile,      setEndOfFile,   closeFile,       findFirst, findNext,         findClose,
    setCurrentFolder, allocate,     release,
};

}  // namespace

const SystemCalls& nativeSystemCalls() { return kPosixCalls; }
