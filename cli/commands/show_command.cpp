#include <nlohmann/json.hpp>
#include <cstdio>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/arguments/title_argument.h"
#include "cli/commands/commands.h"
#include "cli/help/command_help.h"
#include "catalogue/redump_table.h"
#include "cli/report_output.h"
#include "report/scan_report.h"

const CommandHelp kShowHelp = {
    "show",
    {"TITLE [--json]"},
    "a title's track files and their sizes, and redump's dumps of its disc",
    "Shows a title's total image size, its track count, the exact size of every\n"
    "track file (Track-01.iso, Track-02.wav, ...) and the names of redump's dumps\n"
    "of the disc (\"Redump:\" lines; none where redump's data maps to no dump),\n"
    "each saying where the built-in data lacks the checksums of its audio tracks,\n"
    "where it is an edition that several titles fit alike (listed under each), and\n"
    "where only redump's list of every track of 2020 has it.\n"
    "TITLE is a row number (0 to 500), an exact title, or any part of one title.\n",
    "  --json      one JSON document instead\n"
    "  -h, --help  show this help\n",
    "  {\"row\", \"title\", \"size\", \"tracks\": [{\"number\", \"kind\" (audio or data),\n"
    "  \"file\", \"size\"}], \"redump\": [{\"name\", \"track\", \"pregap\", \"size\", \"crc32\",\n"
    "  \"sha1\", \"everyTrack\"}]}: redump's dumps of the disc, each with its data\n"
    "  track's number, pregap in sectors, size, CRC-32 and SHA-1 (hexadecimal), and\n"
    "  whether the built-in data holds the checksums of every track of it; an\n"
    "  edition's with \"fits\", the rows it fits alike, and a disc's of the 2020 list\n"
    "  alone with \"inDat\": false.\n",
    "  Writes nothing.\n",
    "  0  shown\n"
    "  2  usage error, or a TITLE that names no title or several\n"
    "  4  the report could not be written to standard output\n"};

CommandEnd runShowCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    bool json = false;
    OptionReader reader(argc, argv, "h", kOptions);
    for (int option; (option = reader.next()) != -1;) {
        if (option == 'h') {
            std::fputs(commandHelpText(kShowHelp).c_str(), stdout);
            return kExitOk;
        }
        if (option == 'j') json = true;
        if (option == '?') return reader.refused();
    }
    if (argc - optind != 1) return usageError("show", "expected one TITLE");
    int row = -1;
    std::string error;
    if (!resolveTitle("show", argv[optind], &row, &error)) return CommandEnd(kExitUsage, error);
    if (json) {
        printJson(titleJson(row));
        return kExitOk;
    }
    StandardOutputReport report;
    reportTitleTrackList(row, report);
    for (const RedumpDisc& disc : redumpDiscsOf(row)) {
        std::string notes;
        if (disc.edition) {
            std::vector<int> rows = redumpRowsOf(disc);
            notes = " (fits titles ";
            for (size_t i = 0; i < rows.size(); ++i) {
                notes += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + std::to_string(rows[i]);
            }
            notes += " alike: its data track's checksums alone)";
        } else if (!holdsEveryTrack(disc)) {
            notes = " (its data track's checksums alone: redump's list of every track lacks the disc)";
        }
        if (!disc.inDat) notes += " (redump's list of 2020 alone: its DAT has no such disc)";
        appendReport(report, "Redump:\t%s%s\r\n", redumpNameOf(disc), notes.c_str());
    }
    return kExitOk;
}
