#include "cli/arguments/path_argument.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/arguments/options.h"
#include "core/limits.h"
#include "platform/folders.h"
#include "platform/system_calls.h"
#include "platform/text.h"

namespace {

bool cannotUse(const char* command, const char* argument, std::string* error) {
    *error = sayError(command, "cannot use '%s': %s", argument, std::strerror(errno));
    return false;
}

// The absolute form of a folder, links in it resolved: the folder a user
// names is that folder wherever its links lead.
bool absoluteFolder(const std::string& folder, std::string* absolute) {
#ifdef _WIN32
    char* full = _fullpath(nullptr, folder.c_str(), 0);
#else
    char* full = realpath(folder.c_str(), nullptr);
#endif
    if (full == nullptr) return false;
    *absolute = asFolderPath(full);
    std::free(full);
    return true;
}

}  // namespace

// A file is taken where the user named it: a link to a file in another folder
// stands for the set in the link's own folder, not in the folder it leads to.
bool resolveTrackPath(const char* command, const char* argument, char* path, std::string* error) {
    struct stat info;
    if (stat(argument, &info) != 0) return cannotUse(command, argument, error);
    std::string given = argument;
    std::string folder = given, fileName;
    if (!S_ISDIR(info.st_mode)) {
        size_t cut = given.size();
        while (cut > 0 && !isPathSeparator(given[cut - 1])) --cut;
        folder = cut == 0 ? std::string(".") : given.substr(0, cut);
        fileName = given.substr(cut);
    }
    std::string full;
    if (!absoluteFolder(folder, &full)) return cannotUse(command, argument, error);
    full += fileName;
    if (full.size() >= static_cast<size_t>(kMaxPath)) {
        *error = sayError(command, "the path '%s' is longer than %d characters", full.c_str(), kMaxPath - 1);
        return false;
    }
    std::memcpy(path, full.c_str(), full.size() + 1);
    return true;
}

// Windows' narrow paths are in its ANSI code page, which the standard
// library's paths there do not read: the C runtime's own call does.
std::string absolutePath(const char* path) {
#ifdef _WIN32
    char* full = _fullpath(nullptr, path, 0);
    if (full == nullptr) return "";
    std::string absolute = full;
    std::free(full);
    return absolute;
#else
    std::error_code error;
    return std::filesystem::absolute(path, error).string();
#endif
}
