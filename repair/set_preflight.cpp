#include "repair/set_preflight.h"

#include "catalogue/title_table.h"
#include "catalogue/title_summary.h"
#include "platform/system_calls.h"
#include "repair/cue_sheet.h"
#include "report/repair_texts.h"
#include "report/report_log.h"

namespace {

bool statusOf(const SetListing& set, const char* name, FileStatus* status, ReportSink& report) {
    if (systemCalls->fileStatus((set.folder + name).c_str(), status)) return true;
    reportError(report, kErrorCannotLookAt, name);
    return false;
}

}  // namespace

uint32_t checkSetBeforeRepair(const SetListing& set, int row, const char* cueName, ReportSink& report) {
    uint32_t problems = 0;
    FileStatus status[kMaxTracks];
    bool known[kMaxTracks] = {};
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count; ++k) {
        const char* name = set.files[k].name;
        if (!nameFitsCueSheet(name)) {
            appendReport(report, kErrorNameHoldsDoubleQuote,
                         name);
            ++problems;
        }
        if (!statusOf(set, name, &status[k], report)) {
            ++problems;
            continue;
        }
        if (status[k].kind != FileKind::kRegular) {
            appendReport(report, kErrorNotRegularFile,
                         name);
            ++problems;
            continue;
        }
        known[k] = true;
        for (uint32_t j = 0; j < k; ++j) {
            if (known[j] && status[j].device == status[k].device && status[j].identity == status[k].identity) {
                appendReport(report, kErrorNamesAreSameFile,
                             set.files[j].name, name);
                ++problems;
                break;
            }
        }
    }
    FileStatus sheet;
    if (!statusOf(set, cueName, &sheet, report)) {
        ++problems;
    } else if (sheet.kind != FileKind::kMissing && sheet.kind != FileKind::kRegular) {
        appendReport(report, kErrorNotRegularFileWhereSheetGoes,
                     cueName);
        ++problems;
    }
    return problems;
}
