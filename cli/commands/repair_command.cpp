#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/title_table.h"
#include "cli/arguments/options.h"
#include "cli/arguments/set_arguments.h"
#include "cli/commands/commands.h"
#include "cli/decode/compressed_tracks.h"
#include "core/app_state.h"
#include "platform/text.h"
#include "repair/repair_run.h"
#include "repair/repaired_set_check.h"
#include "report/text_format.h"
#include "scan/track_scan.h"

namespace {

const char kHelp[] =
    "Usage: trackmend repair TITLE PATH [--limit SECONDS] [--force]\n"
    "\n"
    "Checks an ISO/WAV track file set against a title as 'trackmend check' does and,\n"
    "when it has one file per track, repairs it: every file of the wrong size is cut\n"
    "or padded with zeros to its exact size (WAV headers are checked first and their\n"
    "size fields updated), and a CUE sheet named after the title is written into the\n"
    "set's folder. Files of the right size are not touched.\n"
    "\n"
    "Nothing is changed when a track file is not a regular file, when two tracks\n"
    "are the same file, or when a name cannot stand in a CUE sheet. A data track is\n"
    "never cut when the bytes cut off are not all zero (the set is then probably\n"
    "another title's or edition's), and a WAV file in a data track's place is left\n"
    "alone. A repair that was stopped (killed, power lost, disk full) is finished by\n"
    "the next run. Before it exits 0, the command reads every file back.\n"
    "\n"
    "WAV files with other chunks (LIST, fact, ...) or an extensible format chunk are\n"
    "written again with the plain 44-byte header first. MP3, Ogg Vorbis and FLAC\n"
    "tracks are decoded into a WAV file of the same name beside them, exact for their\n"
    "track (MP3 gapless, from the encoder's tag; without one, aligned by the usual\n"
    "1,105 samples of delay); the compressed files are never changed, and a track\n"
    "whose WAV file exists is that WAV file. On a terminal a progress line shows the\n"
    "decoding. (Windows builds do not decode: decode to WAV first.)\n"
    "\n"
    "  --limit SECONDS  the largest change allowed to a WAV file, in seconds of CD\n"
    "                   audio (176,400 bytes each); default 3. A WAV file that needs\n"
    "                   more is left alone: it is probably too damaged to be worth it.\n"
    "  --force          cut data tracks even when the bytes cut off are not all zero\n"
    "  -h, --help       show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  every file has its exact size and the CUE sheet is written\n"
    "  1  the repair had failures (the report says which)\n"
    "  2  usage error, an unusable TITLE or PATH, or a folder that cannot be read\n"
    "  3  the files do not fit the title: names of unequal length or a wrong count\n"
    "  4  the report could not be written to standard output\n";

// Whole seconds whose byte count fits in 32 bits.
constexpr unsigned long kMostSeconds = 0xFFFFFFFFu / kBytesPerSecond;

bool parseSeconds(const char* text, uint32_t* seconds) {
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || value == 0 || value > kMostSeconds) return false;
    *seconds = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

int runRepairCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"limit", required_argument, nullptr, 'l'},
                                             {"force", no_argument, nullptr, 'f'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    uint32_t seconds = kDefaultWaveResizeSeconds;
    RepairOptions options{false, false};
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') {
            std::fputs(kHelp, stdout);
            return kExitOk;
        }
        if (option == 'l' && !parseSeconds(optarg, &seconds)) {
            return usageError("repair", "--limit takes whole seconds from 1 to %lu, not '%s'", kMostSeconds, optarg);
        }
        if (option == 'f') options.allowDataLoss = true;
        if (option == '?') return kExitUsage;
    }
    if (!prepareScan("repair", argc, argv)) return kExitUsage;
    appState.waveResizeLimitBytes = seconds * kBytesPerSecond;
    ScanOutcome outcome = scanTrackFolder(nullptr, compressedTracks());
    if (outcome != ScanOutcome::kSizesMatch && outcome != ScanOutcome::kSizesWrong) {
        std::fflush(stdout);
        return exitCodeFor(outcome);
    }
    DecodeOutcome decoded = decodeCompressedTracks(appState.waveResizeLimitBytes);
    if (decoded.failures > 0) {
        std::fflush(stdout);
        return kExitSizesWrong;
    }
    options.filesChangedBefore = decoded.decoded > 0;
    RepairOutcome repaired = runRepair(nullptr, options);
    // Exit 0 promises every file at its size: the files are read back.
    uint32_t problems = repaired.failures;
    if (problems == 0) {
        char cueName[kMaxPath];
        char title[kMaxPath];
        titleForUser(titleOf(appState.selectedTitle), title, sizeof title);
        formatText(cueName, sizeof cueName, "%s.cue", title);
        problems = checkRepairedSet(cueName);
    }
    std::fflush(stdout);
    if (repaired.refusedDataCuts > 0) {
        std::fprintf(stderr, "trackmend repair: %u data track(s) left alone; check the title, or use --force to cut "
                             "them all the same\n", repaired.refusedDataCuts);
    }
    return problems == 0 ? kExitOk : kExitSizesWrong;
}
