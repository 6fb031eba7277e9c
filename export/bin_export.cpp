#include "export/bin_export.h"

#include <cstring>

#include "catalogue/title_table.h"
#include "core/app_state.h"
#include "export/cd_sector.h"
#include "platform/system_calls.h"
#include "repair/wave_header.h"
#include "report/report_log.h"
#include "report/text_format.h"

namespace {

// Large sequential writes: 256 sectors at a time.
constexpr uint32_t kBlockSectors = 256;

uint32_t pregapOf(uint32_t k) {
    const TitleRecord& record = titleTable[appState.selectedTitle];
    if (k == 0) return record.leadInSectors;
    if (record.tracks[k].isAudio == record.tracks[k - 1].isAudio) return 0;
    return record.tracks[k].isAudio != 0 ? 150 : 225;
}

void timeText(uint32_t sectors, char* text) {
    formatText(text, 16, "%02u:%02u:%02u", sectors / 4500, sectors / 75 % 60, sectors % 75);
}

struct Writer {
    FileHandle file;
    uint8_t* block;
    uint32_t used;  // sectors in the block
    bool ok;
};

void flush(Writer* out) {
    uint32_t bytes = out->used * kRawSectorSize, moved = 0;
    if (out->used > 0 && out->ok) out->ok = systemCalls->writeFile(out->file, out->block, bytes, &moved) && moved == bytes;
    out->used = 0;
}

uint8_t* nextSector(Writer* out) {
    if (out->used == kBlockSectors) flush(out);
    return out->block + kRawSectorSize * out->used++;
}

// The track's sectors from lba on: its pregap, then its file's contents.
bool writeTrack(uint32_t k, uint32_t lba, const char* path) {
    static uint8_t block[kBlockSectors * kRawSectorSize];
    static const uint8_t zeros[kUserDataSize] = {};
    const TrackSpec& track = titleTable[appState.selectedTitle].tracks[k];
    FileHandle source = systemCalls->openForReading(appState.trackFiles[k].name);
    if (source == kNoFile) {
        reportError("Error:\tCannot open '%s' : ", appState.trackFiles[k].name);
        return false;
    }
    Writer out{systemCalls->createOrReplace(path), block, 0, true};
    if (out.file == kNoFile) {
        systemCalls->closeFile(source);
        reportError("Error:\tCannot create '%s' : ", path);
        return false;
    }
    bool audio = track.isAudio != 0;
    uint32_t pregap = pregapOf(k);
    for (uint32_t i = 0; i < pregap; ++i) {
        uint8_t* sector = nextSector(&out);
        if (audio) {
            std::memset(sector, 0, kRawSectorSize);
        } else {
            makeMode1Sector(lba + i, zeros, sector);
        }
    }
    lba += pregap;
    uint32_t skip = audio ? kWaveHeaderSize : 0, got = 0;
    uint8_t header[kWaveHeaderSize];
    bool read = !audio || (systemCalls->readFile(source, header, skip, &got) && got == skip);
    uint32_t sectors = (track.byteSize - skip) / (audio ? kRawSectorSize : kUserDataSize);
    for (uint32_t i = 0; read && out.ok && i < sectors; ++i) {
        uint8_t* sector = nextSector(&out);
        if (audio) {
            read = systemCalls->readFile(source, sector, kRawSectorSize, &got) && got == kRawSectorSize;
        } else {
            uint8_t data[kUserDataSize];
            read = systemCalls->readFile(source, data, kUserDataSize, &got) && got == kUserDataSize;
            makeMode1Sector(lba + i, data, sector);
        }
    }
    flush(&out);
    bool flushed = out.ok && read && systemCalls->flushFile(out.file);
    systemCalls->closeFile(out.file);
    systemCalls->closeFile(source);
    if (!flushed) reportError("Error:\tWriting '%s' failed : ", path);
    return flushed;
}

}  // namespace

uint32_t exportBinCue(const char* folder, const char* name, bool overwrite) {
    uint32_t count = appState.expectedTrackCount;
    char sheetPath[kMaxPath * 2];
    formatText(sheetPath, sizeof sheetPath, "%s%s.cue", folder, name);
    // Nothing is written when any file is there already, unless asked.
    for (uint32_t k = 0; !overwrite && k <= count; ++k) {
        char path[kMaxPath * 2];
        if (k < count) formatText(path, sizeof path, "%s%s (Track %02u).bin", folder, name, k + 1);
        FileStatus status;
        if (systemCalls->fileStatus(k < count ? path : sheetPath, &status) && status.kind != FileKind::kMissing) {
            appendReport("Error:\t'%s' exists already; nothing was written (--force replaces it).\r\n",
                         k < count ? path : sheetPath);
            return 1;
        }
    }
    static char sheet[kMaxTracks * 256];
    uint32_t used = 0, failures = 0, lba = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const TrackSpec& track = titleTable[appState.selectedTitle].tracks[k];
        char path[kMaxPath * 2];
        formatText(path, sizeof path, "%s%s (Track %02u).bin", folder, name, k + 1);
        if (!writeTrack(k, lba, path)) ++failures;
        uint32_t pregap = pregapOf(k);
        char start[16];
        timeText(pregap, start);
        used += formatText(sheet + used, sizeof sheet - used, "FILE \"%s (Track %02u).bin\" BINARY\r\n  TRACK %02u %s\r\n%s%s    INDEX 01 %s\r\n",
                           name, k + 1, k + 1, track.isAudio != 0 ? "AUDIO" : "MODE1/2352",
                           pregap > 0 ? "    INDEX 00 00:00:00" : "", pregap > 0 ? "\r\n" : "", start);
        uint32_t sectors = track.isAudio != 0 ? (track.byteSize - kWaveHeaderSize) / kRawSectorSize
                                              : track.byteSize / kUserDataSize;
        lba += pregap + sectors;
    }
    FileHandle file = systemCalls->createOrReplace(sheetPath);
    uint32_t moved = 0;
    if (file == kNoFile || !systemCalls->writeFile(file, sheet, used, &moved) || moved != used) {
        reportError("Error:\tCannot write '%s' : ", sheetPath);
        ++failures;
    }
    if (file != kNoFile) systemCalls->closeFile(file);
    return failures;
}
