#include <nlohmann/json.hpp>
#include <cstdio>

#include "catalogue/title_summary.h"
#include "core/limits.h"
#include "catalogue/title_table.h"
#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "catalogue/title_search.h"
#include "cli/commands/commands.h"
#include "cli/help/command_help.h"
#include "platform/windows1252.h"
#include "platform/text.h"
#include "report/grouped_number.h"

const CommandHelp kTitlesHelp = {
    "titles",
    {"[TEXT] [--tsv | --json]"},
    "list the titles (row, tracks, size, title), or those holding TEXT",
    "Lists the built-in titles in table order: row number, track count, total image\n"
    "size and title. With TEXT, only the titles that hold it (any letter case).\n",
    "  --tsv       print the built-in table in the titles.tsv format (UTF-8): row,\n"
    "              title, then A (audio) or D (data) and the byte size of each track\n"
    "  --json      one JSON document instead\n"
    "  -h, --help  show this help\n",
    "  {\"titles\": [{\"row\", \"title\", \"size\", \"tracks\": [{\"number\", \"kind\", \"file\",\n"
    "  \"size\"}], \"redump\": [{\"name\", \"track\", \"pregap\", \"size\", \"crc32\",\n"
    "  \"sha1\", \"everyTrack\"}]}]}: each title as 'trackmend show --json' prints it.\n",
    "  Writes nothing.\n",
    "  0  titles listed\n"
    "  1  no title holds TEXT\n"
    "  2  usage error\n"
    "  4  the report could not be written to standard output\n"};

namespace {

// The titles.tsv form: row, title, then A<bytes> or D<bytes> for every track.
void printTsvRow(int row) {
    // The title is turned into UTF-8 whatever the terminal uses, since this form is meant to be
    // read back as a file; printListRow uses titleForUser instead.
    char title[kMaxPath];
    windows1252ToUtf8(titleOf(row), title, sizeof title);
    std::printf("%d\t%s\t", row, title);
    TitleSummary summary = summarizeTitle(row);
    for (uint32_t slot = 0; slot < summary.trackCount; ++slot) {
        const TrackSpec& track = titleTable[row].tracks[slot];
        // The space goes before every track but the first, so the row has no trailing blank. A
        // data track of 4,096 bytes and an audio track of 8,192 give "D4096 A8192".
        std::printf("%s%c%u", slot == 0 ? "" : " ", track.isAudio != 0 ? 'A' : 'D', track.byteSize);
    }
    std::printf("\n");
}

void printListRow(int row) {
    char title[kMaxPath];
    titleForUser(titleOf(row), title, sizeof title);
    TitleSummary summary = summarizeTitle(row);
    char total[kGroupedNumberSize];
    formatGrouped(summary.totalSize, total);
    // The widths are minimums that line the columns up. A longer total is printed whole and only
    // pushes its title to the right.
    std::printf("%3d  %2u tracks  %11s bytes  %s\n", row, summary.trackCount, total, title);
}

}  // namespace

CommandEnd runTitlesCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"tsv", no_argument, nullptr, 't'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    bool tsv = false, json = false;
    OptionReader reader(argc, argv, "h", kOptions);
    for (int option; (option = reader.next()) != -1;) {
        if (option == 'h') {
            std::fputs(commandHelpText(kTitlesHelp).c_str(), stdout);
            return kExitOk;
        }
        if (option == 't') tsv = true;
        if (option == 'j') json = true;
        if (option == '?') return reader.refused();
    }
    if (argc - optind > 1) return usageError("titles", "too many arguments");
    const char* text = optind < argc ? argv[optind] : "";

    static int rows[kTitleCount];
    int count = findTitlesContaining(text, rows);
    if (count == 0) sayError("titles", "no title holds '%s'", text);
    if (json) {
        nlohmann::json titles = nlohmann::json::array();
        for (int i = 0; i < count; ++i) titles.push_back(titleJson(rows[i]));
        printJson({{"titles", titles}});
        return count == 0 ? kExitSizesWrong : kExitOk;
    }
    if (count == 0) return kExitSizesWrong;
    for (int i = 0; i < count; ++i) tsv ? printTsvRow(rows[i]) : printListRow(rows[i]);
    return kExitOk;
}
