#include "cli/help/program_help.h"

namespace {

const char kProgramStart[] =
    "Usage: trackmend COMMAND [OPTIONS] [ARGUMENTS]\n"
    "       trackmend -h | --help | -V | --version (the version and the licences)\n"
    "\n"
    "Checks, repairs, verifies and exports PC Engine CD ISO/WAV track file sets.\n"
    "\n"
    "Commands:\n";

const char kProgramEnd[] =
    "\n"
    "TITLE is a row number (0 to 500), an exact title, or any part of one title;\n"
    "without it the set is identified. PATH is any file of the set, or its folder;\n"
    "ROOT a folder of sets. --json prints one JSON document, UTF-8, whatever the\n"
    "exit code: {\"error\", \"exitCode\"} where the command could not go on.\n"
    "\n"
    "Exit codes:\n"
    "  0  done: every size right (check), every file at its size and the sheet\n"
    "     written (repair), one title fits (identify), every track matches (verify),\n"
    "     the files written (export), titles listed (titles) or shown (show)\n"
    "  1  a set a repair brings right (check) or needs first (verify, export); a\n"
    "     track that does not decode; failures (repair, export); several titles fit;\n"
    "     bad or lossy dumps (verify); no title holds TEXT (titles)\n"
    "  2  a usage error; a TITLE, PATH, FILE or DIR that cannot be used or read\n"
    "  3  the files do not fit the title (a WAV file that holds no CD audio too), or\n"
    "     no title fits them; no track has redump data (verify)\n"
    "  4  the report could not be written to standard output\n"
    "  5  every track with redump data matches, but some have none (verify)\n"
    "  With --library, the code of the worst set: 1, then 2, then 3, then 5.\n"
    "\n"
    "-h, --help after a command tells it whole, 'man trackmend' every command.\n";

}  // namespace

std::string programHelpText(const std::vector<const CommandHelp*>& commands) {
    std::string text = kProgramStart;
    for (const CommandHelp* command : commands) text += commandOverview(*command);
    return text + kProgramEnd;
}

std::string versionText() {
    std::string text = std::string("trackmend ") + TRACKMEND_VERSION + "\n";
    return text +
           "Copyright (C) 2026 Trackmend developers\n"
           "The program is conveyed under the GNU General Public License, version 3, as it\n"
           "carries redump's checksums of audio tracks, which are under GPL-3.0; its own\n"
           "code is free software under the GNU GPL, version 2 or later. There is NO\n"
           "WARRANTY, to the extent permitted by law.\n"
           "Its data: the track sizes from Ki's PC Engine CD TOC database (GPL v2);\n"
           "redump.org's checksums of data tracks from libretro-database's DAT (CC BY-SA\n"
           "4.0), of audio tracks from a list of every track file of 2020 (GPL-3.0).\n"
#ifdef _WIN32
           "Linked in: libmpg123 (LGPL 2.1), libvorbis and libogg (BSD), libFLAC (BSD),\n"
           "libdeflate (MIT), zlib (zlib licence), the mingw-w64 runtime and winpthreads\n"
           "(ZPL 2.1, MIT).\n"
           "The licences and notices: LICENSE and the folder licences beside Trackmend.exe.\n";
#else
           "Linked in: libdeflate (MIT), zlib (zlib licence), nettle (LGPL 3 or later, or\n"
           "GPL 2 or later). Loaded when a set has compressed tracks: libmpg123 (LGPL 2.1),\n"
           "libvorbisfile and libogg (BSD), libFLAC (BSD).\n"
           "The licences and notices: /usr/share/doc/trackmend/copyright.\n";
#endif
}
