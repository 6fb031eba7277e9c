#include "cli/arguments/set_arguments.h"

#include "catalogue/title_selection.h"
#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/arguments/title_argument.h"
#include "cli/console_session.h"
#include "scan/scan_outcome.h"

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

bool prepareScan(const char* command, int argc, char** argv) {
    if (argc - optind != 2) {
        usageError(command, "expected TITLE and PATH");
        return false;
    }
    int row;
    if (!resolveTitle(command, argv[optind], &row)) return false;
    if (!resolveTrackPath(command, argv[optind + 1], consoleSession.trackPath)) return false;
    selectTitle(row);
    return true;
}
