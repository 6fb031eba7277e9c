#include "repair/set_preflight.h"

#include "catalogue/title_table.h"
#include "catalogue/title_selection.h"
#include "platform/system_calls.h"
#include "repair/cue_sheet.h"
#include "report/report_log.h"

namespace {

bool statusOf(const SetListing& set, const char* name, FileStatus* status, ReportSink& report) {
    if (systemCalls->fileStatus((set.folder + name).c_str(), status)) return true;
    reportError(report, "Error:\tCannot look at '%s' : ", name);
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
            appendReport(report, "Error:\tThe name '%s' holds a double quote or a line break, which a CUE sheet cannot "
                         "hold;\r\n\trename the file. Nothing was changed.\r\n",
                         name);
            ++problems;
        }
        if (!statusOf(set, name, &status[k], report)) {
            ++problems;
            continue;
        }
        if (status[k].kind != FileKind::kRegular) {
            appendReport(report, "Error:\t'%s' is not a regular file (a folder, pipe, device or socket, or it is gone).\r\n"
                         "\tNothing was changed.\r\n",
                         name);
            ++problems;
            continue;
        }
        known[k] = true;
        for (uint32_t j = 0; j < k; ++j) {
            if (known[j] && status[j].device == status[k].device && status[j].identity == status[k].identity) {
                appendReport(report, "Error:\t'%s' and '%s' are the same file (a link to it); each track needs a file of "
                             "its own.\r\n\tNothing was changed.\r\n",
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
        appendReport(report, "Error:\t'%s' stands where the CUE sheet goes and is not a regular file.\r\n"
                     "\tNothing was changed.\r\n",
                     cueName);
        ++problems;
    }
    return problems;
}
