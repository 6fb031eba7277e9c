#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/arguments/set_arguments.h"
#include "cli/commands/commands.h"
#include "cli/console_session.h"
#include "cli/decode/compressed_tracks.h"
#include "cli/identify/folder_identity.h"
#include "core/app_state.h"
#include "export/bin_export.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "repair/draft_name.h"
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
    "exported: repair it first. On a terminal a progress line shows how far it is.\n"
    "\n"
    "  --format bin|chd  what to write\n"
    "  --out DIR         the folder to write into (made if missing)\n"
    "  --force           replace files that are there already\n"
    "  -h, --help        show this help\n"
    "\n"
    "Exit codes: 0 written; 1 the set needs a repair first, or writing failed;\n"
    "2 usage error, or an unusable TITLE, PATH or DIR; 3 the files do not fit.\n";

#ifdef _WIN32
const char kQuote = '"';
const char kNoOutput[] = " >NUL 2>NUL";
bool hasChdman() { return std::system("where chdman >NUL 2>NUL") == 0; }
#else
const char kQuote = '\'';
const char kNoOutput[] = " >/dev/null 2>&1";
bool hasChdman() { return std::system("command -v chdman >/dev/null 2>&1") == 0; }
#endif

// A path as one word of the system's shell; the paths are the program's own
// (the output folder and the title), never run as a command.
std::string shellWord(const std::string& text) {
    std::string result(1, kQuote);
    for (char c : text) {
#ifndef _WIN32
        if (c == kQuote) {
            result += "'\\''";
            continue;
        }
#endif
        result += c;
    }
    return result + kQuote;
}

// One line, rewritten as the export goes on, and only where someone watches.
void showProgress(uint32_t track, uint32_t tracks, uint32_t percent) {
    if (!standardErrorIsTerminal()) return;
    bool last = track == tracks && percent == 100;
    std::fprintf(stderr, "\rExporting track %u of %u: %3u%%%s", track, tracks, percent, last ? "\n" : "");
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
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(out, error);
    fs::path folder = fs::absolute(out, error);
    if (error || !fs::is_directory(folder, error)) {
        std::fprintf(stderr, "trackmend export: cannot use '%s' as the folder to write into\n", out.c_str());
        return kExitUsage;
    }
    int exitCode = kExitUsage, row = -1;
    char setFolder[kMaxPath];
    if (!prepareSet("export", argc, argv, kDefaultWaveResizeSeconds * kBytesPerSecond, &row, setFolder, &exitCode)) {
        return exitCode;
    }
    std::string report;
    consoleSession.reportCapture = &report;
    ScanOutcome outcome = scanSet(nullptr, ScanRequest{row, setFolder, compressedTracks()});
    consoleSession.reportCapture = nullptr;
    if (outcome != ScanOutcome::kSizesMatch) {
        std::fputs(report.c_str(), stderr);
        std::fprintf(stderr, "trackmend export: the set is not at its title's sizes; run 'trackmend repair' first. "
                             "Nothing was written.\n");
        return outcome == ScanOutcome::kSizesWrong ? kExitSizesWrong : exitCodeFor(outcome);
    }
    std::string name = shownTitle(row);
    std::string target = folder.string();
    if (target.back() != kPathSeparator) target += kPathSeparator;
    std::string binFolder = format == "bin" ? target : target + "." + name + ".bin-for-chd" + kPathSeparator;
    std::string chd = target + name + ".chd";
    if (format == "chd" && !force && fs::exists(chd, error)) {
        std::fprintf(stderr, "trackmend export: '%s' exists already; nothing was written (--force replaces it)\n",
                     chd.c_str());
        return kExitSizesWrong;
    }
    if (format == "chd") fs::create_directories(binFolder, error);
    report.clear();
    consoleSession.reportCapture = &report;
    uint32_t failures = exportBinCue(binFolder.c_str(), name.c_str(), force || format == "chd", showProgress);
    consoleSession.reportCapture = nullptr;
    std::fputs(report.c_str(), stderr);
    if (failures == 0 && format == "chd") {
        // chdman writes beside the place; the file is flushed and renamed
        // into it only once whole, as every file this program writes.
        char draft[kMaxPath];
        draftNameOf(chd.c_str(), draft);
        // chdman shows its own progress line; only a terminal sees it.
        std::string output = standardErrorIsTerminal() ? "" : kNoOutput;
        bool made = std::system(("chdman createcd -f -i " + shellWord(binFolder + name + ".cue") + " -o " +
                                 shellWord(draft) + output).c_str()) == 0;
        FileHandle file = made ? systemCalls->openForUpdating(draft) : kNoFile;
        made = file != kNoFile && systemCalls->flushFile(file);
        if (file != kNoFile) systemCalls->closeFile(file);
        made = made && systemCalls->renameReplacing(draft, chd.c_str());
        if (!made) {
            systemCalls->removeFile(draft);
            std::fprintf(stderr, "trackmend export: chdman could not make '%s'\n", chd.c_str());
            failures = 1;
        }
        fs::remove_all(binFolder, error);
    }
    if (failures > 0) return kExitSizesWrong;
    std::printf("Exported %s to %s%s\n", name.c_str(), target.c_str(), format == "bin" ? "" : (name + ".chd").c_str());
    return kExitOk;
}
