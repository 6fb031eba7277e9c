#include "repair/cue_sheet.h"

#include <string_view>
#include <vector>

#include "catalogue/title_table.h"
#include "catalogue/title_summary.h"
#include "core/text_format.h"
#include "disc/cd_sector.h"
#include "disc/disc_layout.h"
#include "repair/draft_name.h"

namespace {

// The gap before the track as the sheet's PREGAP line.
void pregapText(int row, uint32_t track, char* text, uint32_t size) {
    uint32_t sectors = gapBefore(row, track);
    text[0] = '\0';
    if (sectors > 0) {
        Msf gap = msfOf(sectors);
        formatText(text, size, "    PREGAP %02u:%02u:%02u\r\n", gap.minute, gap.second, gap.frame);
    }
}

}  // namespace

bool nameFitsCueSheet(const char* name) {
    return std::string_view(name).find_first_of("\"\r\n") == std::string_view::npos;
}

uint32_t formatCueEntry(const SetListing& set, int row, uint32_t i, char* entry) {
    uint8_t kind = titleTable[row].tracks[i].isAudio;
    char pregap[32];
    pregapText(row, i, pregap, sizeof pregap);
    // Each name as it is stored, on every system: a set moves to systems
    // whose names tell letter case apart (a Linux emulator, a NAS share),
    // where a name in capitals points at nothing.
    const char* name = set.files[i].name;
    return formatText(entry, kCueEntrySize, "FILE \"%s\" %s\r\n  TRACK %.2u %s\r\n%s    INDEX 01 00:00:00\r\n", name,
                      kind != 0 ? "WAVE" : "BINARY", i + 1, kind != 0 ? "AUDIO" : "MODE1/2048", pregap);
}

// The whole sheet goes out in one write: the same bytes as an entry at a
// time, for one call instead of one per track.
int writeCueSheet(const RunContext& run, const SetListing& set, int row, const char* cueName) {
    const SystemCalls& system = run.system;
    std::string path = set.folder + cueName;
    char draftName[kMaxPath];
    draftNameOf(cueName, draftName);
    std::string draftPath = set.folder + draftName;
    const char* draft = draftPath.c_str();
    FileHandle file = kNoFile;
    SystemResult created = system.createOrReplace(draft, &file);
    if (!created) {
        run.tell(event::CannotOpenSheet{cueName, created.code});
        return 0;
    }
    std::vector<char> text(kMaxTracks * kCueEntrySize);
    char* sheet = text.data();
    uint32_t length = 0;
    for (uint32_t i = 0; i < set.count; ++i) length += formatCueEntry(set, row, i, sheet + length);
    uint32_t transferred = 0;
    Attempt written = Attempt::moved(system.writeFile(file, sheet, length, &transferred), &transferred, length);
    if (written) written = Attempt::of(system.flushFile(file));
    system.closeFile(file);
    if (!written) {
        (void)system.removeFile(draft);
        run.tell(event::SheetWriteFailed{written.errorCode});
        return 0;
    }
    SystemResult renamed = system.renameReplacing(draft, path.c_str());
    if (!renamed) {
        (void)system.removeFile(draft);
        run.tell(event::CannotPutSheetInPlace{cueName, renamed.code});
        return 0;
    }
    return 1;
}
