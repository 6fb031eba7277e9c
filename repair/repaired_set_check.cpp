#include "repair/repaired_set_check.h"

#include <cstring>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "repair/cue_sheet.h"

namespace {

constexpr uint32_t kLongestSheet = kMaxTracks * kCueEntrySize;

bool trackIsRight(const RunContext& run, const SetListing& set, int row, uint32_t k) {
    const TrackSpec& track = titleTable[row].tracks[k];
    const char* name = set.files[k].name;
    FileStatus status;
    SystemResult looked = run.system.fileStatus(set.pathOf(k).c_str(), &status);
    if (!looked) {
        run.tell(event::AfterRepairCannotLookAt{name, looked.code});
        return false;
    }
    if (status.kind == FileKind::kRegular && status.size == track.byteSize) return true;
    run.tell(event::AfterRepairWrongSize{.file = name, .size = status.size, .expected = track.byteSize});
    return false;
}

// The whole sheet in one read, compared with the entries as the writer
// formats them.
bool sheetHoldsTheEntries(const SystemCalls& system, const SetListing& set, int row, const char* cueName) {
    // The one byte beyond the longest sheet lets a file that goes on after its last entry show up
    // as longer, instead of being cut to a matching length.
    std::vector<char> found(kLongestSheet + 1);
    FileHandle file = kNoFile;
    if (!system.openForReading((set.folder + cueName).c_str(), &file)) return false;
    uint32_t got = 0;
    bool read = bool(system.readFile(file, found.data(), static_cast<uint32_t>(found.size()), &got));
    system.closeFile(file);
    uint32_t used = 0;
    for (uint32_t i = 0, count = summarizeTitle(row).trackCount; read && i < count; ++i) {
        char expected[kCueEntrySize];
        uint32_t length = formatCueEntry(set, row, i, expected);
        // The subtraction cannot wrap: used grows only by lengths that fitted into got.
        if (got - used < length || std::memcmp(found.data() + used, expected, length) != 0) return false;
        used += length;
    }
    // Bytes left over after the last entry make the sheet wrong too.
    return read && used == got;
}

}  // namespace

uint32_t checkRepairedSet(const RunContext& run, const SetListing& set, int row, const char* cueName) {
    uint32_t problems = 0;
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count; ++k) {
        problems += trackIsRight(run, set, row, k) ? 0 : 1;
    }
    if (!sheetHoldsTheEntries(run.system, set, row, cueName)) {
        run.tell(event::AfterRepairSheetWrong{cueName});
        ++problems;
    }
    return problems;
}
