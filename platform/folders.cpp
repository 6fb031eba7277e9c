#include "platform/folders.h"

#include "platform/errors.h"
#include "platform/text.h"

bool isPathSeparator(char c) { return c == kPathSeparator || c == '/'; }

std::string asFolderPath(std::string path) {
    if (path.empty() || !isPathSeparator(path.back())) path += kPathSeparator;
    return path;
}

bool isWholePath(const std::string& path) {
#ifdef _WIN32
    bool drive = path.size() >= 3 && ((path[0] | 32) >= 'a' && (path[0] | 32) <= 'z') && path[1] == ':' &&
                 isPathSeparator(path[2]);
    return drive || (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1]));
#else
    return !path.empty() && path[0] == '/';
#endif
}

bool isFolder(const SystemCalls& system, const char* path) {
    FileStatus status;
    // A failed status call also reads as not a folder.
    return system.fileStatus(path, &status) && status.kind == FileKind::kFolder;
}

SystemResult makeFolders(const SystemCalls& system, const std::string& path, bool flush) {
    std::vector<std::string> madeHere;
    for (size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && !isPathSeparator(path[end])) continue;
        std::string folder = path.substr(0, end);
        FileStatus status;
        SystemResult looked = system.fileStatus(folder.c_str(), &status);
        if (!looked) return looked;
        if (status.kind != FileKind::kMissing) continue;
        // Another run may make it first: a folder there then is as good,
        // and is flushed here too, as this run's files go into it.
        SystemResult made = system.makeFolder(folder.c_str());
        if (!made && (!system.fileStatus(folder.c_str(), &status) || status.kind != FileKind::kFolder)) return made;
        madeHere.push_back(folder);
    }
    FileStatus status;
    SystemResult looked = system.fileStatus(path.c_str(), &status);
    if (looked && status.kind != FileKind::kFolder) return SystemResult{alreadyThereErrorCode()};
    if (!looked || !flush || madeHere.empty()) return looked;
    std::vector<const char*> names;
    for (const std::string& folder : madeHere) names.push_back(folder.c_str());
    return system.flushWritten(names.data(), static_cast<uint32_t>(names.size()));
}

FolderLock::~FolderLock() {
    if (lock_ != kNoFile) system_->unlockFolder(lock_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : system_(other.system_), lock_(other.lock_) {
    // The source gives up its handle, so the lock is released once.
    other.lock_ = kNoFile;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // Without this test a self-move would release the lock and lose it.
    if (this != &other) {
        if (lock_ != kNoFile) system_->unlockFolder(lock_);
        system_ = other.system_;
        lock_ = other.lock_;
        other.lock_ = kNoFile;
    }
    return *this;
}

SystemResult FolderLock::take(const char* folder, bool wait) {
    // An object that already holds a lock reports success without a new call, whichever folder is
    // named.
    if (lock_ != kNoFile) return SystemResult{};
    return system_->lockFolder(folder, wait, &lock_);
}

namespace {

void keepEntry(void* context, const FolderEntry& entry) {
    static_cast<std::vector<FolderFile>*>(context)->push_back({entry.name, entry.kind, entry.size, entry.nameLost});
}

}  // namespace

// Entries are appended; what files already holds stays.
SystemResult readFolderFiles(const SystemCalls& system, const char* folder, std::vector<FolderFile>* files) {
    return system.readFolder(folder, keepEntry, files);
}
