#include "cli/commands/commands.h"
#include "cli/commands/one_set.h"
#include "cli/help/command_help.h"

const CommandHelp kCheckHelp = {
    "check",
    {"[TITLE] PATH [--limit SECONDS] [--json]", "--library ROOT [--limit SECONDS] [--json]"},
    "compare a set with its title, or every set under ROOT; changes nothing",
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
    "The set gets one status, the one verify, export and the library runs give it\n"
    "too. What its files hold is looked at before their sizes: undecodable (a\n"
    "compressed track that does not decode: its reason, a decoder library missing\n"
    "named), format (a WAV file that holds no CD audio); then needs-repair (files\n"
    "of other sizes), layout (WAV files whose audio stands behind other chunks: a\n"
    "repair writes them again), needs-decoding (compressed tracks at their sizes: a\n"
    "repair decodes them) or exact; or why it is no set of the title: unfit,\n"
    "unknown, ambiguous, unreadable.\n",
    "  --library ROOT   every folder under ROOT that holds track files is a set: each\n"
    "                   is identified and checked; one line a set (status, title,\n"
    "                   folder, what was found) and a summary\n"
    "  --limit SECONDS  how far an audio track may be off for a title to fit, in\n"
    "                   seconds; default 3\n"
    "  --json           one JSON document instead\n"
    "  -h, --help       show this help\n",
    "  {\"folder\", \"row\", \"title\", \"status\", \"detail\", \"tracks\": [{\"name\", \"size\",\n"
    "  \"expected\", \"status\", \"reason\", \"error\"}], \"report\"}: status is exact,\n"
    "  needs-repair, needs-decoding, layout, undecodable, format, unfit, unknown,\n"
    "  ambiguous or unreadable; a track's status ok, smaller, larger, layout (its\n"
    "  audio behind other chunks), format (no CD audio), unreadable, compressed\n"
    "  (decodes to its size) or undecodable (size its file's own, reason the\n"
    "  decoder's); error the system's error code, where a file could not be read;\n"
    "  report the text report.\n"
    "  With --library: {\"root\", \"sets\": [{\"folder\", \"row\", \"title\", \"status\",\n"
    "  \"detail\", \"tracks\"}], \"summary\": {STATUS: count}}, printed set by set; row\n"
    "  and title are null for a set no title was chosen for.\n",
    "  Writes nothing.\n",
    "  0  exact (library: every set)\n"
    "  1  needs-repair, layout, needs-decoding: 'trackmend repair' brings the set\n"
    "     there; undecodable; ambiguous: several titles fit\n"
    "  2  usage error, an unusable TITLE or PATH, or a folder that cannot be read\n"
    "  3  the files do not fit the title, or no title fits them: format, unfit,\n"
    "     unknown\n"
    "  4  the report could not be written to standard output\n"
    "  With --library, the code of the worst set: 1, then 2, then 3.\n"};

CommandEnd runCheckCommand(int argc, char** argv) {
    return runSetCommand("check", argc, argv, kCheckHelp, SetWork::kCheck);
}
