/*
 * Makes a typed path absolute, checks that it exists and gives a folder a closing separator. path
 * needs kMaxPath bytes and is written only on success; a failure is told on standard error.
 */
#include "cli/track_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/limits.h"
#include "platform/text.h"

bool resolveTrackPath(const char* command, const char* argument, char* path) {
    char full[4096];
#ifdef _WIN32
    bool resolved = _fullpath(full, argument, sizeof full) != nullptr;
#else
    bool resolved = realpath(argument, full) != nullptr;
#endif
    struct stat info;
    if (!resolved || stat(full, &info) != 0) {
        std::fprintf(stderr, "trackmend %s: cannot use '%s': %s\n", command, argument, std::strerror(errno));
        return false;
    }
    size_t length = std::strlen(full);
    bool folder = S_ISDIR(info.st_mode);
    if (folder && full[length - 1] != kPathSeparator) full[length++] = kPathSeparator;
    full[length] = '\0';
    // length counts an added separator but not the NUL, so the longest path accepted has kMaxPath
    // - 1 characters.
    if (length >= kMaxPath) {
        std::fprintf(stderr, "trackmend %s: the path '%s' is longer than %d characters\n", command, full,
                     kMaxPath - 1);
        return false;
    }
    std::memcpy(path, full, length + 1);
    return true;
}
