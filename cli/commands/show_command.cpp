#include <nlohmann/json.hpp>
#include <cstdio>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/arguments/title_argument.h"
#include "cli/commands/commands.h"
#include "catalogue/redump_table.h"
#include "cli/report_output.h"
#include "report/scan_report.h"

namespace {

const char kHelp[] =
    "Usage: trackmend show TITLE [--json]\n"
    "\n"
    "Shows a title's total image size, its track count, the exact size of every\n"
    "track file (Track-01.iso, Track-02.wav, ...) and the names of redump's dumps\n"
    "of the disc (\"Redump:\" lines; none where redump's data maps to no dump):\n"
    "an edition that several titles fit alike is listed under each, and a demo or\n"
    "sample disc that only redump's list of every track of 2020 has says so.\n"
    "TITLE is a row number (0 to 500), an exact title, or any part of one title.\n"
    "\n"
    "  --json      one JSON document: row, title, size, tracks (number, kind,\n"
    "              file, size) and redump (name, track, pregap, size, crc32, sha1\n"
    "              of each dump's data track; \"fits\", the titles an edition\n"
    "              fits alike; \"inDat\": false, for a disc of the 2020 list alone)\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit codes: 0 shown, 2 usage error or a TITLE that names no title or several.\n";

}  // namespace

int runShowCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    bool json = false;
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') {
            std::fputs(kHelp, stdout);
            return kExitOk;
        }
        if (option == 'j') json = true;
        if (option == '?') return kExitUsage;
    }
    if (argc - optind != 1) return usageError("show", "expected one TITLE");
    int row = -1;
    if (!resolveTitle("show", argv[optind], &row)) return kExitUsage;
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
            notes += " alike)";
        }
        if (!disc.inDat) notes += " (redump's list of 2020 alone: its DAT has no such disc)";
        appendReport(report, "Redump:\t%s%s\r\n", redumpNameOf(disc), notes.c_str());
    }
    return kExitOk;
}
