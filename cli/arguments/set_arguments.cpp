#include "cli/arguments/set_arguments.h"

#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/arguments/title_argument.h"
#include "cli/identify/identity_report.h"
#include "cli/report_output.h"
#include "decode/compressed_tracks.h"
#include "identify/folder_identity.h"
#include "platform/text.h"
#include "report/scan_report.h"
#include "scan/scan_outcome.h"
#include "scan/size_comparison.h"
#include "scan/track_scan.h"

#include <cstdio>
#include <cstring>

int exitCodeFor(ScanOutcome outcome) {
    switch (outcome) {
        case ScanOutcome::kSizesMatch:
            return kExitOk;
        case ScanOutcome::kSizesWrong:
            return kExitSizesWrong;
        case ScanOutcome::kSetUnfit:
            return kExitSetUnfit;
        default:
            return kExitUsage;
    }
}

// Without TITLE the set names its title itself, when exactly one fits.
bool identifyTitle(const char* command, uint32_t limitBytes, const char* folder, int* row, int* exitCode,
                   Output output) {
    TextReport listingReport;
    FolderIdentity identity = identifyListing(listTrackFiles(folder, compressedTracks(), listingReport), limitBytes);
    *row = chosenRow(identity);
    if (*row >= 0) return true;
    *exitCode = identityExitCode(identity);
    if (!identity.readable()) {
        writeReportTo(stderr, listingReport.text());
        std::fprintf(stderr, "trackmend %s: the folder '%s' cannot be read; nothing was changed\n", command, folder);
        return false;
    }
    if (output == Output::kText) printIdentity(folder, identity);
    std::fprintf(stderr, "trackmend %s: %s; nothing was changed. Name the title: trackmend %s TITLE PATH\n", command,
                 *exitCode == 1 ? "several titles fit the set" : "no title fits the set", command);
    return false;
}

bool prepareSet(const char* command, int argc, char** argv, uint32_t limitBytes, int* row, char* folder,
                int* exitCode, Output output) {
    *exitCode = kExitUsage;
    int operands = argc - optind;
    if (operands != 1 && operands != 2) {
        usageError(command, "expected [TITLE] PATH");
        return false;
    }
    if (!resolveTrackPath(command, argv[argc - 1], folder)) return false;
    if (char* separator = std::strrchr(folder, kPathSeparator)) separator[1] = '\0';
    return operands == 2 ? resolveTitle(command, argv[optind], row)
                         : identifyTitle(command, limitBytes, folder, row, exitCode, output);
}

bool listSetAtSizes(const char* command, const char* folder, int row, const char* consequence, SetListing* set,
                    int* exitCode) {
    TextReport scanReport;
    *set = listTrackFiles(folder, compressedTracks(), scanReport);
    reportScan(*set, row, Controls::kCommandLine, scanReport);
    ScanOutcome outcome = compareWithTitle(*set, row);
    if (outcome == ScanOutcome::kSizesMatch) return true;
    writeReportTo(stderr, scanReport.text());
    if (outcome == ScanOutcome::kSizesWrong) {
        std::fprintf(stderr, "trackmend %s: the set is not at its title's sizes; run 'trackmend repair' first.%s\n",
                     command, consequence);
    } else if (outcome == ScanOutcome::kSetUnfit) {
        std::fprintf(stderr,
                     "trackmend %s: the files do not fit the title; name another title, or rename the files.%s\n",
                     command, consequence);
    } else {
        std::fprintf(stderr, "trackmend %s: the folder '%s' cannot be read.%s\n", command, folder, consequence);
    }
    *exitCode = exitCodeFor(outcome);
    return false;
}
