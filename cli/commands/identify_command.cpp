#include <nlohmann/json.hpp>
#include <cstdio>
#include <cstring>

#include "disc/cd_audio.h"
#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/commands/commands.h"
#include "cli/help/command_help.h"
#include "cli/identify/identity_report.h"
#include "cli/report_output.h"
#include "decode/compressed_tracks.h"
#include "identify/folder_identity.h"
#include "core/limits.h"
#include "platform/text.h"

const CommandHelp kIdentifyHelp = {
    "identify",
    {"PATH [--limit SECONDS] [--json]"},
    "find the titles a set can be, from its files alone",
    "Finds the titles a track file set can be, from its files alone, best first:\n"
    "titles of the same track count and kinds (ISO files are data tracks, the rest\n"
    "audio) whose data tracks have the files' exact sizes (or are named as off by N\n"
    "sectors), ranked by how far the audio tracks are from the title's, in seconds.\n"
    "A title fits when every audio track is within the limit. Titles whose track\n"
    "lists are identical are editions of one disc and shown as one group. An MP3,\n"
    "Ogg Vorbis or FLAC track counts by what it decodes to. PATH is any file of the\n"
    "set, or its folder. Nothing is changed.\n",
    "  --limit SECONDS  how far an audio track may be off and still fit; default 3\n"
    "  --json           one JSON document instead\n"
    "  -h, --help       show this help\n",
    "  {\"folder\", \"tracks\": [{\"name\", \"kind\", \"size\"}], \"matches\": [{\"row\",\n"
    "  \"title\", \"fits\", \"audioOffSeconds\", \"dataSectorsOff\", \"equivalents\":\n"
    "  [{\"row\", \"title\"}]}], \"result\", \"reason\"}: the matches best first;\n"
    "  result is identified, ambiguous, unreadable or none, reason why none fits.\n",
    "  Writes nothing.\n",
    "  0  one title, or one group of equivalent editions, fits\n"
    "  1  several titles fit: name one as TITLE\n"
    "  2  usage error, or a PATH that cannot be used or read\n"
    "  3  nothing fits (the report says why)\n"
    "  4  the report could not be written to standard output\n"};

int runIdentifyCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"limit", required_argument, nullptr, 'l'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    uint32_t seconds = kDefaultWaveResizeSeconds;
    bool json = false;
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') {
            std::fputs(commandHelpText(kIdentifyHelp).c_str(), stdout);
            return kExitOk;
        }
        if (option == 'l' && !parseLimit("identify", optarg, &seconds)) return kExitUsage;
        if (option == 'j') json = true;
        if (option == '?') return kExitUsage;
    }
    if (argc - optind != 1) return usageError("identify", "expected one PATH");
    char folder[kMaxPath];
    if (!resolveTrackPath("identify", argv[optind], folder)) return kExitUsage;
    if (char* separator = std::strrchr(folder, kPathSeparator)) separator[1] = '\0';
    TextReport listingReport;
    CommandRun run(listingReport);
    FolderIdentity identity =
        identifyListing(listTrackFiles(run.context(), folder, compressedTracks()), seconds * kBytesPerSecond);
    if (json) {
        printJson(identityJson(folder, identity));
    } else {
        printIdentity(folder, identity);
        // Why a track could not be decoded is why its size fits nothing.
        writeReportTo(stderr, listingReport.text());
    }
    return identityExitCode(identity);
}
