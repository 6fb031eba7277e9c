#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/arguments/set_arguments.h"
#include "cli/commands/commands.h"
#include "cli/console_session.h"
#include "cli/decode/compressed_tracks.h"
#include "cli/identify/folder_identity.h"
#include "core/app_state.h"
#include "export/bin_export.h"
#include "platform/text.h"
#include "scan/track_scan.h"

namespace {

const char kHelp[] =
    "Usage: trackmend export [TITLE] PATH --format bin|chd --out DIR [--force]\n"
    "\n"
    "Writes a set that is at its title's sizes in the forms other emulators and\n"
    "devices read (MiSTer, the Analogue Pocket, libretro's cores):\n"
    "  bin  one .bin a track and a sheet, redump's layout: data tracks as Mode 1\n"
    "       sectors of 2352 bytes (sync, address, the ISO's data, EDC and ECC),\n"
    "       audio tracks as raw 2352-byte sectors, each pregap inside its track's\n"
    "       file under INDEX 00, the lead-in of the discs that have one likewise\n"
    "  chd  one .chd, made by chdman (Debian package mame-tools) from such a sheet\n"
    "Files are named after the title. A set that is not at its sizes is not\n"
    "exported: repair it first.\n"
    "\n"
    "  --format bin|chd  what to write\n"
    "  --out DIR         the folder to write into (made if missing)\n"
    "  --force           replace files that are there already\n"
    "  -h, --help        show this help\n"
    "\n"
    "Exit codes: 0 written; 1 the set needs a repair first, or writing failed;\n"
    "2 usage error, or an unusable TITLE, PATH or DIR; 3 the files do not fit.\n";

bool hasChdman() { return std::system("command -v chdman >/dev/null 2>&1") == 0; }

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

}  // namespace

int runExportCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"format", required_argument, nullptr, 'f'},
                                             {"out", required_argument, nullptr, 'o'},
                                             {"force", no_argument, nullptr, 'F'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    std::string format, out;
    bool force = false;
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') {
            std::fputs(kHelp, stdout);
            return kExitOk;
        }
        if (option == 'f') format = optarg;
        if (option == 'o') out = optarg;
        if (option == 'F') force = true;
        if (option == '?') return kExitUsage;
    }
    if (format != "bin" && format != "chd") return usageError("export", "--format takes bin or chd");
    if (out.empty()) return usageError("export", "--out DIR is needed");
    if (format == "chd" && !hasChdman()) {
        std::fprintf(stderr, "trackmend export: the chd format needs chdman; install the Debian package mame-tools\n");
        return kExitUsage;
    }
    // DIR is taken where the user is: the scan makes the set's folder current.
    std::string command = "mkdir -p " + quoted(out);
    char folder[4096];
    if (std::system(command.c_str()) != 0 || realpath(out.c_str(), folder) == nullptr) {
        std::fprintf(stderr, "trackmend export: cannot use '%s' as the folder to write into\n", out.c_str());
        return kExitUsage;
    }
    int exitCode = kExitUsage;
    if (!prepareScan("export", argc, argv, kDefaultWaveResizeSeconds * kBytesPerSecond, &exitCode)) return exitCode;
    std::string report;
    consoleSession.reportCapture = &report;
    ScanOutcome outcome = scanTrackFolder(nullptr, compressedTracks());
    consoleSession.reportCapture = nullptr;
    if (outcome != ScanOutcome::kSizesMatch) {
        std::fputs(report.c_str(), stderr);
        std::fprintf(stderr, "trackmend export: the set is not at its title's sizes; run 'trackmend repair' first. "
                             "Nothing was written.\n");
        return outcome == ScanOutcome::kSizesWrong ? kExitSizesWrong : exitCodeFor(outcome);
    }
    std::string name = shownTitle(appState.selectedTitle);
    std::string target = std::string(folder) + kPathSeparator;
    std::string binFolder = format == "bin" ? target : target + "." + name + ".bin-for-chd" + kPathSeparator;
    if (format == "chd") std::system(("mkdir -p " + quoted(binFolder)).c_str());
    report.clear();
    consoleSession.reportCapture = &report;
    uint32_t failures = exportBinCue(binFolder.c_str(), name.c_str(), force || format == "chd");
    consoleSession.reportCapture = nullptr;
    std::fputs(report.c_str(), stderr);
    if (failures == 0 && format == "chd") {
        std::string chd = target + name + ".chd";
        struct stat info;
        if (!force && stat(chd.c_str(), &info) == 0) {
            std::fprintf(stderr, "trackmend export: '%s' exists already; nothing was written (--force replaces it)\n",
                         chd.c_str());
            failures = 1;
        } else {
            // chdman shows its own progress line; only a terminal sees it.
            std::string quiet = isatty(STDERR_FILENO) ? "" : " 2>/dev/null";
            failures = std::system(("chdman createcd -f -i " + quoted(binFolder + name + ".cue") + " -o " +
                                    quoted(chd) + " >/dev/null" + quiet).c_str()) == 0 ? 0 : 1;
            if (failures > 0) std::fprintf(stderr, "trackmend export: chdman could not make '%s'\n", chd.c_str());
        }
        std::system(("rm -rf " + quoted(binFolder)).c_str());
    }
    if (failures > 0) return kExitSizesWrong;
    std::printf("Exported %s to %s%s\n", name.c_str(), target.c_str(), format == "bin" ? "" : (name + ".chd").c_str());
    return kExitOk;
}
