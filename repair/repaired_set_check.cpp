#include "repair/repaired_set_check.h"

#include <cstring>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "platform/system_calls.h"
#include "repair/cue_sheet.h"
#include "report/grouped_number.h"
#include "report/repair_texts.h"

namespace {

constexpr uint32_t kLongestSheet = kMaxTracks * kCueEntrySize;

bool trackIsRight(const SetListing& set, int row, uint32_t k, ReportSink& report) {
    const TrackSpec& track = titleTable[row].tracks[k];
    const char* name = set.files[k].name;
    FileStatus status;
    if (!systemCalls->fileStatus(set.pathOf(k).c_str(), &status)) {
        reportError(report, kErrorAfterRepairCannotLookAt, name);
        return false;
    }
    if (status.kind == FileKind::kRegular && status.size == track.byteSize) return true;
    char found[kGroupedNumberSize], wanted[kGroupedNumberSize];
    formatGrouped(status.size, found);
    formatGrouped(track.byteSize, wanted);
    appendReport(report, kErrorAfterRepairWrongSize, name, found, wanted);
    return false;
}

// The whole sheet in one read, compared with the entries as the writer
// formats them.
bool sheetHoldsTheEntries(const SetListing& set, int row, const char* cueName) {
    std::vector<char> found(kLongestSheet + 1);
    FileHandle file = systemCalls->openForReading((set.folder + cueName).c_str());
    if (file == kNoFile) return false;
    uint32_t got = 0;
    bool read = systemCalls->readFile(file, found.data(), static_cast<uint32_t>(found.size()), &got);
    systemCalls->closeFile(file);
    uint32_t used = 0;
    for (uint32_t i = 0, count = summarizeTitle(row).trackCount; read && i < count; ++i) {
        char expected[kCueEntrySize];
        uint32_t length = formatCueEntry(set, row, i, expected);
        if (got - used < length || std::memcmp(found.data() + used, expected, length) != 0) return false;
        used += length;
    }
    return read && used == got;
}

}  // namespace

uint32_t checkRepairedSet(const SetListing& set, int row, const char* cueName, ReportSink& report) {
    uint32_t problems = 0;
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count; ++k) {
        problems += trackIsRight(set, row, k, report) ? 0 : 1;
    }
    if (!sheetHoldsTheEntries(set, row, cueName)) {
        appendReport(report, kErrorAfterRepairSheetWrong,
                     cueName);
        ++problems;
    }
    return problems;
}
