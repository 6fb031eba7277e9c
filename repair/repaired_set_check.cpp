#include "repair/repaired_set_check.h"

#include <cstring>

#include "catalogue/title_table.h"
#include "core/app_state.h"
#include "platform/system_calls.h"
#include "repair/cue_sheet.h"
#include "report/grouped_number.h"
#include "report/report_log.h"

namespace {

constexpr uint32_t kLongestSheet = kMaxTracks * kCueEntrySize;

bool trackIsRight(uint32_t k) {
    const TrackSpec& track = titleTable[appState.selectedTitle].tracks[k];
    const char* name = appState.trackFiles[k].name;
    FileStatus status;
    if (!systemCalls->fileStatus(name, &status)) {
        reportError("Error:\tAfter the repair '%s' cannot be looked at : ", name);
        return false;
    }
    if (status.kind == FileKind::kRegular && status.size == track.byteSize) return true;
    char found[kGroupedNumberSize], wanted[kGroupedNumberSize];
    formatGrouped(status.size, found);
    formatGrouped(track.byteSize, wanted);
    appendReport("Error:\tAfter the repair '%s' has %s bytes, not %s.\r\n", name, found, wanted);
    return false;
}

// The whole sheet in one read, compared with the entries as the writer
// formats them.
bool sheetHoldsTheEntries(const char* cueName) {
    static char found[kLongestSheet + 1];
    FileHandle file = systemCalls->openForReading(cueName);
    if (file == kNoFile) return false;
    uint32_t got = 0;
    bool read = systemCalls->readFile(file, found, sizeof found, &got);
    systemCalls->closeFile(file);
    uint32_t used = 0;
    for (uint32_t i = 0; read && i < appState.expectedTrackCount; ++i) {
        char expected[kCueEntrySize];
        uint32_t length = formatCueEntry(i, expected);
        if (got - used < length || std::memcmp(found + used, expected, length) != 0) return false;
        used += length;
    }
    return read && used == got;
}

bool sheetIsRight(const char* cueName) {
    if (sheetHoldsTheEntries(cueName)) return true;
    appendReport("Error:\tAfter the repair the CUE sheet '%s' does not hold the entries of the set.\r\n", cueName);
    return false;
}

}  // namespace

uint32_t checkRepairedSet(const char* cueName) {
    uint32_t problems = 0;
    for (uint32_t k = 0; k < appState.expectedTrackCount; ++k) problems += trackIsRight(k) ? 0 : 1;
    problems += sheetIsRight(cueName) ? 0 : 1;
    return problems;
}
