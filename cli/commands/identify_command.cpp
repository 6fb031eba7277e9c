#include <nlohmann/json.hpp>
#include <cstdio>
#include <cstring>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/commands/commands.h"
#include "cli/help/command_help.h"
#include "cli/identify/identity_report.h"
#include "cli/report_output.h"
#include "core/limits.h"
#include "platform/text.h"
#include "report/scan_report.h"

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

CommandEnd runIdentifyCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"limit", required_argument, nullptr, 'l'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    uint32_t seconds = kDefaultWaveResizeSeconds;
    bool json = false;
    OptionReader reader(argc, argv, "h", kOptions);
    for (int option; (option = reader.next()) != -1;) {
        if (option == 'h') {
            std::fputs(commandHelpText(kIdentifyHelp).c_str(), stdout);
            return kExitOk;
        }
        std::string error;
        if (option == 'l' && !parseLimit("identify", optarg, &seconds, &error)) return CommandEnd(kExitUsage, error);
        if (option == 'j') json = true;
        if (option == '?') return reader.refused();
    }
    if (argc - optind != 1) return usageError("identify", "expected one PATH");
    char folder[kMaxPath];
    std::string error;
    if (!resolveTrackPath("identify", argv[optind], folder, &error)) return CommandEnd(kExitUsage, error);
    if (char* separator = std::strrchr(folder, kPathSeparator)) separator[1] = '\0';
    TextReport listingReport;
    CommandRun run(listingReport);
    OpenedSet opened =
        openSet(run.context(), SetRequest{folder, -1, limitOfSeconds(seconds), SetUse::kIdentify});
    if (json) {
        printJson(identityJson(folder, opened.identity));
    } else {
        printIdentity(folder, opened.identity);
        // Why a track cannot be decoded, or a WAV file holds no CD audio:
        // the titles it fits are told by its other tracks.
        reportUndecodable(opened.listing(), listingReport);
        writeReportTo(stderr, listingReport.text());
    }
    return identityExitCode(opened.identity);
}
