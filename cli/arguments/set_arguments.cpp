#include "cli/arguments/set_arguments.h"

#include <getopt.h>

#include <cstring>

#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/arguments/title_argument.h"
#include "platform/text.h"

bool takeSetArguments(const char* command, int argc, char** argv, SetArguments* set, std::string* error) {
    int operands = argc - optind;
    if (operands != 1 && operands != 2) {
        *error = usageLine(command, "expected [TITLE] PATH");
        return false;
    }
    if (!resolveTrackPath(command, argv[argc - 1], set->folder, error)) return false;
    if (char* separator = std::strrchr(set->folder, kPathSeparator)) separator[1] = '\0';
    return operands == 1 || resolveTitle(command, argv[optind], &set->row, error);
}
