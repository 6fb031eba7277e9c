#include "library/library_walk.h"

#include <algorithm>

#include "core/limits.h"
#include "platform/errors.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "scan/track_kind.h"

namespace {

struct FolderEntries {
    std::vector<std::string> folders;
    bool holdsTracks = false;
};

void takeEntry(void* context, const char* name, FileKind kind) {
    FolderEntries* entries = static_cast<FolderEntries*>(context);
    if (kind == FileKind::kFolder) entries->folders.emplace_back(name);
    if (kind == FileKind::kRegular && trackKindOf(name) != TrackKind::kNone) entries->holdsTracks = true;
}

// Each folder's subfolders in the order their paths sort (the separator
// counts), so the sets come in the order of their paths. One path grows
// and shrinks as the walk goes.
void walk(std::string* path, std::vector<LibraryFolder>* found) {
    if (path->size() >= size_t(kMaxPath)) {
        found->push_back({*path, false, true, 0});
        return;
    }
    FolderEntries entries;
    if (!systemCalls->readFolder(path->c_str(), takeEntry, &entries)) {
        found->push_back({*path, false, false, lastErrorCode()});
        return;
    }
    if (entries.holdsTracks) found->push_back({*path, true, false, 0});
    for (std::string& name : entries.folders) name += kPathSeparator;
    std::sort(entries.folders.begin(), entries.folders.end());
    for (const std::string& name : entries.folders) {
        size_t length = path->size();
        *path += name;
        walk(path, found);
        path->resize(length);
    }
}

}  // namespace

std::vector<LibraryFolder> walkLibrary(const std::string& root) {
    std::vector<LibraryFolder> found;
    std::string path = root;
    if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
    walk(&path, &found);
    return found;
}
