#include "cli/commands/commands.h"
#include "cli/commands/one_set.h"

namespace {

const char kHelp[] =
    "Usage: trackmend check [TITLE] PATH [--limit SECONDS] [--json]\n"
    "       trackmend check --library ROOT [--limit SECONDS] [--json]\n"
    "\n"
    "Compares an ISO/WAV track file set with a title: every *.iso and *.wav file of\n"
    "the folder, in name order, against the title's tracks. Nothing is changed.\n"
    "MP3, Ogg Vorbis and FLAC files are tracks too, compared by what they decode to,\n"
    "unless a WAV file of the same name is there.\n"
    "TITLE is a row number (0 to 500), an exact title, or any part of one title;\n"
    "without it the set is identified first (see 'trackmend identify') and checked\n"
    "when exactly one title, or one group of equivalent editions, fits.\n"
    "PATH is any file of the set, or its folder. The names must all be of one length\n"
    "and sort in track order (Track-01.iso, Track-02.wav, ...).\n"
    "\n"
    "  --library ROOT   every folder under ROOT that holds track files is a set: each\n"
    "                   is identified and checked; one line a set (status, title,\n"
    "                   folder, what was found) and a summary\n"
    "  --limit SECONDS  how far an audio track may be off for a title to fit; default 3\n"
    "  --json           one JSON document instead (see the README for its keys)\n"
    "  -h, --help       show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  one file per track, every size right (library: every set)\n"
    "  1  some sizes wrong: 'trackmend repair' can fix them; several titles fit\n"
    "  2  usage error, an unusable TITLE or PATH, or a folder that cannot be read\n"
    "  3  the files do not fit the title, or no title fits them\n";

}  // namespace

CommandEnd runCheckCommand(int argc, char** argv) { return runSetCommand("check", argc, argv, kHelp, SetWork::kCheck); }
