#include "repair/repaired_set_check.h"

#include <cstring>

#include "catalogue/title_table.h"
#include "core/app_state.h"
#include "platform/system_calls.h"
#include "repair/cue_sheet.h"
#include "repair/wave_header.h"
#include "report/grouped_number.h"
#include "report/report_log.h"

namespace {

// Reads up to count bytes from the start of a file; false when it cannot be read.
bool readStart(const char* name, uint8_t* bytes, uint32_t count, uint32_t* got, uint64_t* size) {
    FileHandle file = systemCalls->openForReading(name);
    if (file == kNoFile) return false;
    bool read = systemCalls->fileSize(file, size) && systemCalls->readFile(file, bytes, count, got);
    systemCalls->closeFile(file);
    return read;
}

bool trackIsRight(uint32_t k) {
    const TrackSpec& track = titleTable[appState.selectedTitle].tracks[k];
    const char* name = appState.trackFiles[k].name;
    uint8_t bytes[kWaveHeaderSize];
    uint32_t got = 0;
    uint64_t size = 0;
    if (!readStart(name, bytes, sizeof bytes, &got, &size)) {
        reportError("Error:\tAfter the repair '%s' cannot be read : ", name);
        return false;
    }
    if (size != track.byteSize) {
        char found[kGroupedNumberSize], wanted[kGroupedNumberSize];
        formatGrouped(size, found);
        formatGrouped(track.byteSize, wanted);
        appendReport("Error:\tAfter the repair '%s' has %s bytes, not %s.\r\n", name, found, wanted);
        return false;
    }
    if (track.isAudio == 0) return true;
    WaveHeader header = decodeWaveHeader(bytes);
    if (got == sizeof bytes && header.riffSize == track.byteSize - 8 &&
        header.dataSize == track.byteSize - kWaveHeaderSize) {
        return true;
    }
    appendReport("Error:\tAfter the repair the size fields of '%s' do not describe its length.\r\n", name);
    return false;
}

// Entry by entry, so that no copy of the whole sheet is held.
bool sheetHoldsTheEntries(const char* cueName) {
    FileHandle file = systemCalls->openForReading(cueName);
    if (file == kNoFile) return false;
    bool same = true;
    for (uint32_t i = 0; same && i < appState.expectedTrackCount; ++i) {
        char expected[kCueEntrySize], found[kCueEntrySize];
        uint32_t length = formatCueEntry(i, expected);
        uint32_t got = 0;
        same = systemCalls->readFile(file, found, length, &got) && got == length &&
               std::memcmp(found, expected, length) == 0;
    }
    char more;
    uint32_t got = 0;
    same = same && systemCalls->readFile(file, &more, 1, &got) && got == 0;
    systemCalls->closeFile(file);
    return same;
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
