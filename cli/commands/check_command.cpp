#include <cstdio>

#include "catalogue/title_selection.h"
#include "cli/arguments/options.h"
#include "cli/arguments/set_arguments.h"
#include "cli/commands/commands.h"
#include "cli/decode/compressed_tracks.h"
#include "cli/console_session.h"
#include "scan/track_scan.h"

namespace {

const char kHelp[] =
    "Usage: trackmend check TITLE PATH\n"
    "\n"
    "Compares an ISO/WAV track file set with a title: every *.iso and *.wav file of\n"
    "the folder, in name order, against the title's tracks. Nothing is changed.\n"
    "MP3, Ogg Vorbis and FLAC files are tracks too, compared by what they decode to,\n"
    "unless a WAV file of the same name is there.\n"
    "TITLE is a row number (0 to 500), an exact title, or any part of one title.\n"
    "PATH is any file of the set, or its folder. The names must all be of one length\n"
    "and sort in track order (Track-01.iso, Track-02.wav, ...).\n"
    "\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  one file per track, every size right\n"
    "  1  one file per track, some sizes wrong: 'trackmend repair' can fix them\n"
    "  2  usage error, an unusable TITLE or PATH, or a folder that cannot be read\n"
    "  3  the files do not fit the title: names of unequal length or a wrong count\n";

}  // namespace



int runCheckCommand(int argc, char** argv) {
    int exitCode;
    if (!takeHelpOption(argc, argv, kHelp, &exitCode)) return exitCode;
    if (!prepareScan("check", argc, argv)) return kExitUsage;
    int code = exitCodeFor(scanTrackFolder(nullptr, compressedTracks()));
    std::fflush(stdout);
    return code;
}
