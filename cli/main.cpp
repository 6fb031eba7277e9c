#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/commands/commands.h"
#include "cli/help/program_help.h"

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

// The table of commands: each one's help and its entry. The general help
// and the manual page list the commands in this order.
struct Command {
    const CommandHelp* help;
    CommandEnd (*run)(int argc, char** argv);
};

const Command kCommands[] = {
    {&kTitlesHelp, runTitlesCommand},
    {&kShowHelp, runShowCommand},
    {&kIdentifyHelp, runIdentifyCommand},
    {&kCheckHelp, runCheckCommand},
    {&kRepairHelp, runRepairCommand},
    {&kVerifyHelp, runVerifyCommand},
    {&kExportHelp, runExportCommand},
};

void printUsage(FILE* stream) {
    std::vector<const CommandHelp*> helps;
    for (const Command& command : kCommands) helps.push_back(command.help);
    std::fputs(programHelpText(helps).c_str(), stream);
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
    if (std::strcmp(argv[1], "-V") == 0 || std::strcmp(argv[1], "--version") == 0) {
        std::fputs(versionText().c_str(), stdout);
        return finishOutput(kExitOk);
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.help->name) != 0) continue;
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
