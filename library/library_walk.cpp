#include "library/library_walk.h"

#include <algorithm>
#include <utility>

#include "core/limits.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "scan/track_kind.h"

namespace {

using Visit = std::function<void(const LibraryFolder& folder)>;

// Each folder's subfolders in the order their paths sort (the separator
// counts), so the sets come in the order of their paths. One path grows
// and shrinks as the walk goes.
void walk(const SystemCalls& system, std::string* path, bool nameLost, const Visit& visit) {
    if (nameLost || path->size() >= size_t(kMaxPath)) {
        visit(LibraryFolder{*path, false, !nameLost, nameLost, 0, {}});
        return;
    }
    LibraryFolder folder{*path, true, false, false, 0, {}};
    SystemResult read = readFolderFiles(system, path->c_str(), &folder.entries);
    if (!read) {
        visit(LibraryFolder{*path, false, false, false, read.code, {}});
        return;
    }
    std::vector<std::pair<std::string, bool>> subfolders;  // each name and whether it was lost
    bool holdsTracks = false;
    for (const FolderFile& entry : folder.entries) {
        if (entry.kind == FileKind::kFolder) subfolders.emplace_back(entry.name + kPathSeparator, entry.nameLost);
        if (entry.kind == FileKind::kRegular && trackKindOf(entry.name.c_str()) != TrackKind::kNone) holdsTracks = true;
    }
    if (holdsTracks) visit(folder);
    folder = LibraryFolder{};
    std::sort(subfolders.begin(), subfolders.end());
    for (const auto& [name, lost] : subfolders) {
        size_t length = path->size();
        *path += name;
        walk(system, path, lost, visit);
        path->resize(length);
    }
}

}  // namespace

void walkLibrary(const SystemCalls& system, const std::string& root, const Visit& visit) {
    std::string path = asFolderPath(root);
    walk(system, &path, false, visit);
}
