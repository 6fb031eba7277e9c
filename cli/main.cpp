#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/commands/commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
UINT consoleCodePage = 0;

void restoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }

void showConsoleInAnsiCodePage() {
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage == 0 || consoleCodePage == GetACP()) return;
    if (SetConsoleOutputCP(GetACP())) std::atexit(restoreConsoleCodePage);
}
#endif

// The table of commands: each one's lines in the general help, and its
// entry. The general help and the manual page list the commands from here.
struct Command {
    const char* name;
    const char* helpLines;
    CommandEnd (*run)(int argc, char** argv);
};

const Command kCommands[] = {
    {"titles",
     "  titles [TEXT] [--tsv | --json]\n"
     "                          list the titles (row, tracks, total size, title), only\n"
     "                          those holding TEXT (any letter case)\n",
     runTitlesCommand},
    {"show", "  show TITLE [--json]     show a title's track list: every track file and its size\n", runShowCommand},
    {"identify", "  identify PATH [--json]  find the titles a set can be, from its files alone\n", runIdentifyCommand},
    {"check",
     "  check [TITLE] PATH [--json]\n"
     "                          compare a track file set with a title; changes nothing\n",
     runCheckCommand},
    {"repair",
     "  repair [TITLE] PATH [--limit SECONDS] [--force] [--json]\n"
     "                          check, then bring every file to its exact size and\n"
     "                          write the CUE sheet\n"
     "  check --library ROOT, repair --library ROOT\n"
     "                          every set under ROOT: identified, then checked or\n"
     "                          repaired; one line a set and a summary\n",
     runRepairCommand},
    {"export",
     "  export [TITLE] PATH --format bin|chd --out DIR [--force]\n"
     "                          write a set at its sizes as redump-style BIN/CUE, or as\n"
     "                          a CHD made by chdman\n",
     runExportCommand},
    {"verify",
     "  verify [TITLE] PATH [--dat FILE] [--json]\n"
     "                          tell whether the data tracks are good dumps: rebuilt as\n"
     "                          redump dumps them and compared with redump's checksums\n",
     runVerifyCommand},
};

const char kUsageStart[] =
    "Usage: trackmend COMMAND [OPTIONS] [ARGUMENTS]\n"
    "\n"
    "Checks and repairs PC Engine / TurboGrafx CD-ROM images stored as ISO/WAV track\n"
    "file sets against the exact track sizes of 501 titles.\n"
    "\n"
    "Commands:\n";

const char kUsageEnd[] =
    "\n"
    "TITLE is a row number (0 to 500), an exact title, or any part of one title;\n"
    "without it the set is identified. PATH is any file of the set, or its folder.\n"
    "\n"
    "Exit codes:\n"
    "  0  done; check: every size right; repair: every size right, CUE sheet written;\n"
    "     identify: one title (or one group of equivalent editions) fits\n"
    "  1  titles: no title holds TEXT; check: the set needs a repair (sizes, other\n"
    "     WAV layouts, compressed tracks) or a track does not decode; repair: the\n"
    "     repair had failures; identify, check, repair: several titles fit\n"
    "  2  usage error, a TITLE or PATH that cannot be used, or an unreadable folder\n"
    "  3  check, repair: the files do not fit the title (name lengths, file count,\n"
    "     a WAV file that holds no CD audio), or no title fits them\n"
    "  4  the report could not be written to standard output\n"
    "\n"
    "Run 'trackmend COMMAND --help' for a command's own help.\n";

void printUsage(FILE* stream) {
    std::fputs(kUsageStart, stream);
    for (const Command& command : kCommands) std::fputs(command.helpLines, stream);
    std::fputs(kUsageEnd, stream);
}

// Whether an option stands among the arguments, before any "--" that ends them.
bool hasOption(int argc, char** argv, const char* longName, const char* shortName) {
    for (int i = 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], longName) == 0 || (shortName != nullptr && std::strcmp(argv[i], shortName) == 0)) {
            return true;
        }
    }
    return false;
}

bool asksForJson(int argc, char** argv) { return hasOption(argc, argv, "--json", nullptr); }
bool asksForHelp(int argc, char** argv) { return hasOption(argc, argv, "--help", "-h"); }

// A report that did not reach its reader is a failure, whatever the command
// did: a script must not take a lost report for a clean run.
int finishOutput(int exitCode) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return exitCode;
    std::fprintf(stderr, "trackmend: the report could not be written to standard output\n");
    return exitCode == kExitOk ? kExitReportLost : exitCode;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    // A reader that goes away must not end a repair half way: the write fails
    // instead, and the run finishes and says so in its exit code.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
    // Report lines carry their own CR LF; text mode would double the CR.
    _setmode(_fileno(stdout), _O_BINARY);
    // Text goes out in the ANSI code page the names and titles are in (JSON
    // in UTF-8); a console shows it in that code page too, not in the OEM
    // one it starts with, and gets its own back at the end.
    showConsoleInAnsiCodePage();
#endif
    if (argc < 2) {
        printUsage(stderr);
        return kExitUsage;
    }
    if (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        printUsage(stdout);
        return finishOutput(kExitOk);
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        CommandEnd end = command.run(argc - 1, argv + 1);
        // A script that asked for JSON reads JSON, whatever went wrong: a
        // command that stopped before its document says why in one.
        if (end.stopped && asksForJson(argc, argv) && !asksForHelp(argc, argv)) {
            printJson({{"error", end.error}, {"exitCode", end.exitCode}});
        }
        return finishOutput(end.exitCode);
    }
    return usageError("", "unknown command '%s'", argv[1]).exitCode;
}
