#include "repair/set_preflight.h"

#include "catalogue/title_table.h"
#include "catalogue/title_summary.h"
#include "repair/cue_sheet.h"

namespace {

bool statusOf(const RunContext& run, const SetListing& set, const char* name, FileStatus* status) {
    SystemResult looked = run.system.fileStatus((set.folder + name).c_str(), status);
    if (looked) return true;
    run.tell(event::CannotLookAt{name, looked.code});
    return false;
}

}  // namespace

uint32_t checkSetBeforeRepair(const RunContext& run, const SetListing& set, int row, const char* cueName) {
    uint32_t problems = 0;
    FileStatus status[kMaxTracks];
    bool known[kMaxTracks] = {};
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count; ++k) {
        const char* name = set.files[k].name;
        if (!nameFitsCueSheet(name)) {
            run.tell(event::NameHoldsDoubleQuote{name});
            ++problems;
        }
        if (!statusOf(run, set, name, &status[k])) {
            ++problems;
            continue;
        }
        if (status[k].kind != FileKind::kRegular) {
            run.tell(event::NotRegularFile{name});
            ++problems;
            continue;
        }
        known[k] = true;
        for (uint32_t j = 0; j < k; ++j) {
            if (known[j] && status[j].device == status[k].device && status[j].identity == status[k].identity) {
                run.tell(event::NamesAreSameFile{.file = set.files[j].name, .other = name});
                ++problems;
                break;
            }
        }
    }
    FileStatus sheet;
    if (!statusOf(run, set, cueName, &sheet)) {
        ++problems;
    } else if (sheet.kind != FileKind::kMissing && sheet.kind != FileKind::kRegular) {
        run.tell(event::NotRegularWhereSheetGoes{cueName});
        ++problems;
    }
    return problems;
}
