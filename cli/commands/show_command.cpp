#include <cstdio>

#include "catalogue/title_selection.h"
#include "cli/arguments/options.h"
#include "cli/arguments/title_argument.h"
#include "cli/commands/commands.h"
#include "cli/console_session.h"

namespace {

const char kHelp[] =
    "Usage: trackmend show TITLE\n"
    "\n"
    "Shows a title's total image size, its track count and\n"
    "the exact size of every track file (Track-01.iso, Track-02.wav, ...).\n"
    "TITLE is a row number (0 to 500), an exact title, or any part of one title.\n"
    "\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit codes: 0 shown, 2 usage error or a TITLE that names no title or several.\n";

}  // namespace

int runShowCommand(int argc, char** argv) {
    int exitCode;
    if (!takeHelpOption(argc, argv, kHelp, &exitCode)) return exitCode;
    if (argc - optind != 1) return usageError("show", "expected one TITLE");
    if (!resolveTitle("show", argv[optind], &consoleSession.titleRow)) return kExitUsage;
    showTitleSpecification(nullptr);
    return kExitOk;
}
