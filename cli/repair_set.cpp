/*
 * Runs the repair command: options are read first, then prepareScan handles the arguments, the WAV
 * limit goes into the shared appState, and the folder is scanned. The repair starts only if the
 * scan ends with sizes that match or are wrong; other outcomes become the exit code directly.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/commands.h"
#include "core/app_state.h"
#include "scan/track_scan.h"
#include "repair/repair_run.h"

namespace {

// The default of 3 and the 176,400 bytes are typed out here, so a change to
// kDefaultWaveResizeSeconds or kBytesPerSecond must be repeated in this text.
const char kHelp[] =
    "Usage: trackmend repair TITLE PATH [--limit SECONDS]\n"
    "\n"
    "Checks an ISO/WAV track file set against a title as 'trackmend check' does and,\n"
    "when it has one file per track, repairs it: every file of the wrong size is cut\n"
    "or padded with zeros to its exact size (WAV headers are checked first and their\n"
    "size fields updated), and a CUE sheet named after the title is written into the\n"
    "set's folder. Files of the right size are not touched.\n"
    "\n"
    "  --limit SECONDS  the largest change allowed to a WAV file, in seconds of CD\n"
    "                   audio (176,400 bytes each); default 3. A WAV file that needs\n"
    "                   more is left alone: it is probably too damaged to be worth it.\n"
    "  -h, --help       show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  every file has its exact size and the CUE sheet is written\n"
    "  1  the repair had failures (the report says which)\n"
    "  2  usage error, an unusable TITLE or PATH, or a folder that cannot be read\n"
    "  3  the files do not fit the title: names of unequal length or a wrong count\n";

// Whole seconds whose byte count fits in 32 bits.
constexpr unsigned long kMostSeconds = 0xFFFFFFFFu / kBytesPerSecond;

// The first character must be a digit because strtoul would also take leading spaces and signs,
// turning "-1" into a huge number; this rejects empty text too. "3s" fails on what is left at end,
// and an overflowing number comes back as ULONG_MAX, above kMostSeconds. On failure *seconds keeps
// its value.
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
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    uint32_t seconds = kDefaultWaveResizeSeconds;
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        // Help ends the run at once, so options after it are not looked at.
        if (option == 'h') {
            std::fputs(kHelp, stdout);
            return kExitOk;
        }
        if (option == 'l' && !parseSeconds(optarg, &seconds)) {
            return usageError("repair", "--limit takes whole seconds from 1 to %lu, not '%s'", kMostSeconds, optarg);
        }
        if (option == '?') return kExitUsage;
    }
    if (!prepareScan("repair", argc, argv)) return kExitUsage;
    // Cannot wrap, as parseSeconds caps the seconds: at 176,400 bytes each, 24,347 seconds give
    // 4,294,810,800 bytes, just under 2^32.
    appState.waveResizeLimitBytes = seconds * kBytesPerSecond;
    ScanOutcome outcome = scanTrackFolder(nullptr);
    // Matching sizes go on as well, because the repair also writes the CUE sheet.
    if (outcome != ScanOutcome::kSizesMatch && outcome != ScanOutcome::kSizesWrong) {
        std::fflush(stdout);
        return exitCodeFor(outcome);
    }
    uint32_t failures = runRepair(nullptr);
    std::fflush(stdout);
    return failures == 0 ? kExitOk : kExitSizesWrong;
}
