/*
 * Walks the folders of PATH in order and stops at the first that holds a regular file this process
 * may execute.
 */
#include "platform/programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

bool programIsFound(const char* name) {
    const char* path = std::getenv("PATH");
    for (std::string folders = path != nullptr ? path : ""; !folders.empty();) {
        size_t end = folders.find(':');
        std::string folder = folders.substr(0, end);
        folders = end == std::string::npos ? "" : folders.substr(end + 1);
        if (folder.empty()) continue;
        std::string file = folder + "/" + name;
        struct stat status;
        // Folders can carry the execute bit too, so access alone would accept one.
        if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(file.c_str(), X_OK) == 0) return true;
    }
    return false;
}
