#include "work/export_folder_check.h"

#include "platform/folders.h"

namespace {

constexpr char kProbeName[] = ".trackmend-write-check";

// path without the separators at its end, but for a root's own ("/", "C:\\").
std::string withoutEndingSeparators(std::string path) {
    while (path.size() > 1 && isPathSeparator(path.back()) && path[path.size() - 2] != ':') path.pop_back();
    return path;
}

// The folder above path, or empty at a root. Above a share's name there is
// no folder to look at.
std::string folderAbove(const std::string& path) {
    size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos || separator + 1 == path.size()) return "";
    if (path.find_first_not_of("/\\") > separator) return "";
    return withoutEndingSeparators(path.substr(0, separator + 1));
}

ExportFolderCheck canMakeFolderIn(const SystemCalls& system, const std::string& folder) {
    std::string probe = asFolderPath(folder) + kProbeName;
    SystemResult made = system.makeFolder(probe.c_str());
    if (!made && !isFolder(system, probe.c_str())) {
        return {ExportFolderFault::kNotWritable, asFolderPath(folder), made.code};
    }
    (void)system.removeFolder(probe.c_str());
    return {};
}

}  // namespace

ExportFolderCheck checkExportFolder(const SystemCalls& system, const std::string& folder) {
    if (folder.empty()) return {ExportFolderFault::kEmpty, folder, 0};
    if (!isWholePath(folder)) return {ExportFolderFault::kNotWhole, folder, 0};
    for (std::string path = withoutEndingSeparators(folder); !path.empty(); path = folderAbove(path)) {
        FileStatus status;
        SystemResult looked = system.fileStatus(path.c_str(), &status);
        if (!looked) return {ExportFolderFault::kNotWritable, path, looked.code};
        if (status.kind == FileKind::kFolder) return canMakeFolderIn(system, path);
        if (status.kind != FileKind::kMissing) return {ExportFolderFault::kIsAFile, path, 0};
        if (folderAbove(path).empty()) return {ExportFolderFault::kNowhere, path, 0};
    }
    return {ExportFolderFault::kNowhere, folder, 0};
}
