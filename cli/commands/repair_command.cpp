#include "cli/commands/commands.h"
#include "cli/commands/one_set.h"
#include "cli/help/command_help.h"

const CommandHelp kRepairHelp = {
    "repair",
    {"[TITLE] PATH [--limit SECONDS] [--force] [--json]", "--library ROOT [--limit SECONDS] [--force] [--json]"},
    "check, then bring every file to its exact size and write the CUE sheet",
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
    "the next run. Before it exits 0, the command reads every file back. Two runs\n"
    "never change one set at once: the second says so and waits.\n"
    "\n"
    "WAV files with other chunks (LIST, fact, ...) or an extensible format chunk are\n"
    "written again with the plain 44-byte header first; their audio, not the\n"
    "chunks, is what is cut or padded. A set whose WAV file holds no CD audio, or\n"
    "whose compressed track does not decode, is not repaired at all. MP3, Ogg\n"
    "Vorbis and FLAC tracks are decoded into a WAV file of the same name beside\n"
    "them, exact for their track (MP3 gapless, from the encoder's tag; without one,\n"
    "aligned by the usual 1,105 samples of delay); the compressed files are never\n"
    "changed, and a track whose WAV file exists is that WAV file. On a terminal a\n"
    "progress line shows the decoding and the repair.\n",
    "  --limit SECONDS  the largest change allowed to a WAV file, in seconds of CD\n"
    "                   audio (176,400 bytes each); default 3. A WAV file that needs\n"
    "                   more is left alone: it is probably too damaged to be worth\n"
    "                   it. The same limit tells which titles fit a set.\n"
    "  --force          cut data tracks even when the bytes cut off are not all zero\n"
    "  --library ROOT   every folder under ROOT that holds track files is a set: each\n"
    "                   is identified and repaired; sets that cannot be identified,\n"
    "                   do not fit or are ambiguous are left untouched; one line a\n"
    "                   set and a summary\n"
    "  --json           one JSON document instead\n"
    "  -h, --help       show this help\n",
    "  {\"folder\", \"row\", \"title\", \"status\", \"detail\", \"tracks\": [{\"name\", \"size\",\n"
    "  \"expected\", \"status\", \"reason\", \"action\", \"error\"}], \"report\"}: status\n"
    "  is exact, repaired (every file brought to its size and the sheet written),\n"
    "  failed (the report says why), needs-repair (a repair stopped before its end),\n"
    "  or the status check gives a set a repair cannot mend: undecodable, format,\n"
    "  unfit, unknown, ambiguous or unreadable; a track's status as check found it\n"
    "  (ok, smaller, larger, layout, format, unreadable, compressed, undecodable with\n"
    "  its reason), its action none, reduced, enlarged, rewritten, failed or\n"
    "  not-reached, error the system's error code where a step failed; report the\n"
    "  text report.\n"
    "  With --library: {\"root\", \"sets\": [{\"folder\", \"row\", \"title\", \"status\",\n"
    "  \"detail\", \"tracks\"}], \"summary\": {STATUS: count}}, printed set by set.\n",
    "  In the set's folder: each track file of the wrong size, cut or padded where it\n"
    "  is; a WAV file in another layout and the WAV file of each compressed track,\n"
    "  each written as NAME.partial and renamed into place; the CUE sheet\n"
    "  \"TITLE.cue\", written the same way.\n",
    "  0  every file has its exact size and the CUE sheet is written\n"
    "  1  the repair had failures (the report says which), a compressed track does\n"
    "     not decode, or several titles fit\n"
    "  2  usage error, an unusable TITLE or PATH, or a folder that cannot be read\n"
    "  3  the files do not fit the title (names of unequal length, a wrong count, a\n"
    "     WAV file that holds no CD audio), or no title fits them\n"
    "  4  the report could not be written to standard output\n"
    "  With --library, the code of the worst set: 1, then 2, then 3.\n"};

CommandEnd runRepairCommand(int argc, char** argv) {
    return runSetCommand("repair", argc, argv, kRepairHelp, SetWork::kRepair);
}
