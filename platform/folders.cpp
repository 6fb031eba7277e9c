#include "platform/folders.h"

#include "platform/system_calls.h"
#include "platform/text.h"

bool isPathSeparator(char c) { return c == kPathSeparator || c == '/'; }

std::string asFolderPath(std::string path) {
    if (path.empty() || !isPathSeparator(path.back())) path += kPathSeparator;
    return path;
}

bool isFolder(const char* path) {
    FileStatus status;
    return systemCalls->fileStatus(path, &status) && status.kind == FileKind::kFolder;
}

bool makeFolders(const std::string& path) {
    for (size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && !isPathSeparator(path[end])) continue;
        std::string folder = path.substr(0, end);
        FileStatus status;
        if (!systemCalls->fileStatus(folder.c_str(), &status)) return false;
        if (status.kind == FileKind::kMissing && !systemCalls->makeFolder(folder.c_str())) return false;
    }
    return isFolder(path.c_str());
}

FolderLock::~FolderLock() {
    if (lock_ != kNoFile) systemCalls->unlockFolder(lock_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : lock_(other.lock_) { other.lock_ = kNoFile; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (lock_ != kNoFile) systemCalls->unlockFolder(lock_);
        lock_ = other.lock_;
        other.lock_ = kNoFile;
    }
    return *this;
}

bool FolderLock::take(const char* folder, bool wait) {
    if (lock_ == kNoFile) lock_ = systemCalls->lockFolder(folder, wait);
    return lock_ != kNoFile;
}

namespace {

void keepEntry(void* context, const FolderEntry& entry) {
    static_cast<std::vector<FolderFile>*>(context)->push_back({entry.name, entry.kind, entry.size, entry.nameLost});
}

}  // namespace

bool readFolderFiles(const char* folder, std::vector<FolderFile>* files) {
    return systemCalls->readFolder(folder, keepEntry, files);
}
