/*
 * Names the sheet after its title and finds the first path too long for a repair to write, trying
 * the sheet before the tracks in slot order.
 */
#include "repair/repair_paths.h"

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/limits.h"
#include "core/text_format.h"
#include "platform/text.h"
#include "scan/track_kind.h"
#include "scan/track_scan.h"

void sheetNameOf(int row, char* sheetName) {
    char title[kMaxPath];
    titleForUser(titleOf(row), title, sizeof title);
    formatText(sheetName, kMaxPath, "%s.cue", title);
}

std::string pathTooLongForRepair(const SetListing& set, int row) {
    // A draft's name is its file's with ".partial" after it: the longest
    // name written beside each file.
    auto tooLong = [&set](const char* name) { return set.folder.size() + std::char_traits<char>::length(name) +
                                                         sizeof ".partial" > size_t(kMaxPath); };
    char sheet[kMaxPath];
    sheetNameOf(row, sheet);
    // The 9 bytes of sizeof ".partial" include the closing zero, so a total of exactly kMaxPath
    // still fits.
    if (tooLong(sheet)) return set.folder + sheet;
    uint32_t tracks = summarizeTitle(row).trackCount;
    for (uint32_t k = 0; k < set.count && k < tracks; ++k) {
        const char* name = set.files[k].name;
        char wave[kMaxPath];
        // A compressed track is measured under the WAV name it decodes to.
        if (isCompressedKind(trackKindOf(name))) {
            waveNameOf(name, wave);
            name = wave;
        }
        // Data tracks are passed over: their repair changes the file in place, without a draft.
        if (titleTable[row].tracks[k].isAudio != 0 && tooLong(name)) return set.folder + name;
    }
    return "";
}
