#include "cli/commands/one_set.h"

#include <cstdio>
#include <string>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/arguments/set_arguments.h"
#include "cli/commands/set_work.h"
#include "cli/console_session.h"
#include "cli/identify/folder_identity.h"
#include "core/app_state.h"

namespace {

int exitCodeOf(SetStatus status, bool repair) {
    switch (status) {
        case SetStatus::kExact:
        case SetStatus::kRepaired:
            return kExitOk;
        case SetStatus::kNeedsRepair:
            return kExitSizesWrong;
        case SetStatus::kFailed:
            return repair ? kExitSizesWrong : kExitUsage;
        default:
            return kExitSetUnfit;
    }
}

}  // namespace

int runOneSet(const char* command, int argc, char** argv, bool repair, uint32_t limitBytes,
              const RepairOptions& options, bool json) {
    std::string report;
    if (json) consoleSession.reportCapture = &report;
    int exitCode = kExitUsage;
    bool prepared = prepareScan(command, argc, argv, limitBytes, &exitCode);
    if (!prepared) {
        consoleSession.reportCapture = nullptr;
        if (json && exitCode != kExitUsage) {
            printJson({{"folder", consoleSession.trackPath},
                       {"row", nullptr},
                       {"title", nullptr},
                       {"status", exitCode == kExitSizesWrong ? "ambiguous" : "unknown"},
                       {"report", report}});
        }
        return exitCode;
    }
    SetResult result = workOnSelectedSet(repair, limitBytes, options, nullptr, false);
    consoleSession.reportCapture = nullptr;
    if (json) {
        printJson({{"folder", appState.workingFolder},
                   {"row", appState.selectedTitle},
                   {"title", titleUtf8(appState.selectedTitle)},
                   {"status", statusName(result.status)},
                   {"detail", result.detail},
                   {"tracks", result.tracks},
                   {"report", report}});
    }
    std::fflush(stdout);
    if (result.refusedDataCuts > 0) {
        std::fprintf(stderr, "trackmend %s: %u data track(s) left alone; check the title, or use --force to cut "
                             "them all the same\n", command, result.refusedDataCuts);
    }
    return exitCodeOf(result.status, repair);
}
