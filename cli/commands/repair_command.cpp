/*
 * The repair command's entry point: it holds the help text, reads the options into local values
 * and then chooses between two ways of working. With --library the root folder goes to runLibrary
 * and no operand may follow; without it the operands are left in argv for runOneSet. No track file
 * is touched here, and a usage error found in the options ends the command before either function
 * is called.
 */
#include <cstdio>

#include "cli/arguments/options.h"
#include "cli/commands/commands.h"
#include "cli/commands/one_set.h"
#include "cli/library/library_run.h"
#include "core/limits.h"

namespace {

// One literal joined from its lines by the compiler, printed as it stands through fputs, so a
// percent sign in it would need no doubling. The exit codes listed here are a promise to scripts:
// a change to exitCodeOf in set_result.cpp has to be matched in this list.
const char kHelp[] =
    "Usage: trackmend repair [TITLE] PATH [--limit SECONDS] [--force] [--json]\n"
    "       trackmend repair --library ROOT [--limit SECONDS] [--force] [--json]\n"
    "\n"
    "Checks an ISO/WAV track file set against a title as 'trackmend check' does and,\n"
    "when it has one file per track, repairs it: every file of the wrong size is cut\n"
    "or padded with zeros to its exact size (WAV headers are checked first and their\n"
    "size fields updated), and a CUE sheet named after the title is written into the\n"
    "set's folder. Files of the right size are not touched. Without TITLE the set is\n"
    "identified first and repaired only when exactly one title, or one group of\n"
    "equivalent editions (the one the folder's name names), fits.\n"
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
    "  --library ROOT   every folder under ROOT that holds track files is a set: each\n"
    "                   is identified and repaired; sets that cannot be identified,\n"
    "                   do not fit or are ambiguous are left untouched; one line a set\n"
    "                   and a summary\n"
    "  --json           one JSON document instead (see the README for its keys)\n"
    "  -h, --help       show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  every file has its exact size and the CUE sheet is written\n"
    "  1  the repair had failures (the report says which), or several titles fit\n"
    "  2  usage error, an unusable TITLE or PATH, or a folder that cannot be read\n"
    "  3  the files do not fit the title (names of unequal length or a wrong count),\n"
    "     or no title fits them\n"
    "  4  the report could not be written to standard output\n";

}  // namespace

int runRepairCommand(int argc, char** argv) {
    // The last column is what nextOption returns for a long option. Capital 'L' keeps --library
    // apart from --limit, which has 'l'; two rows with the same value could not be told apart in
    // the loop.
    static const struct option kOptions[] = {{"limit", required_argument, nullptr, 'l'},
                                             {"force", no_argument, nullptr, 'f'},
                                             {"library", required_argument, nullptr, 'L'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    // Holds whole seconds and keeps the default unless --limit is given; the help states that
    // default as 3.
    uint32_t seconds = kDefaultWaveResizeSeconds;
    // Starts as false, so cutting data tracks whose lost bytes are not all zero has to be asked
    // for by name on each run.
    bool allowDataLoss = false;
    const char* library = nullptr;
    bool json = false;
    // Options are handled in the order given, so --help ends the loop at once and whatever stands
    // after it is not looked at.
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') {
            std::fputs(kHelp, stdout);
            return kExitOk;
        }
        // A limit that cannot be parsed stops the command here, before any folder is opened,
        // rather than falling back to the default.
        if (option == 'l' && !parseLimit("repair", optarg, &seconds)) return kExitUsage;
        if (option == 'f') allowDataLoss = true;
        // Points into argv without a copy; when --library is repeated, the last one counts.
        if (option == 'L') library = optarg;
        if (option == 'j') json = true;
        if (option == '?') return kExitUsage;
    }
    if (library != nullptr) {
        // Operands left over beside --library are an error, not ignored: someone who named a
        // single set would otherwise have every set under the root repaired.
        if (optind != argc) return usageError("repair", "--library takes no TITLE or PATH");
        return runLibrary("repair", library, true, seconds * kBytesPerSecond, allowDataLoss, json);
    }
    return runOneSet("repair", argc, argv, true, seconds * kBytesPerSecond, allowDataLoss, json);
}
