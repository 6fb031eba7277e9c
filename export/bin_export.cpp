#include "export/bin_export.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "catalogue/title_table.h"
#include "catalogue/disc_layout.h"
#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "export/cd_sector.h"
#include "platform/system_calls.h"
#include "repair/draft_name.h"
#include "repair/wave_header.h"
#include "repair/wave_track_check.h"
#include "report/export_texts.h"
#include "report/report_log.h"
#include "report/text_format.h"
#include "scan/track_kind.h"

namespace {

// Large sequential reads and writes: 512 sectors at a time.
constexpr uint32_t kBlockSectors = 512;

void timeText(uint32_t sectors, char* text) {
    formatText(text, 16, "%02u:%02u:%02u", sectors / 4500, sectors / 75 % 60, sectors % 75);
}

// A block of a track: what its sectors hold (a data track's user data, or
// an audio track's samples in place), and the sectors.
struct Block {
    uint8_t userData[kBlockSectors * kUserDataSize];
    uint8_t sectors[kBlockSectors * kRawSectorSize];
};

// What the comparison with a dump found of track k's pregap; null where it
// found nothing.
const DataPregap* foundPregap(const std::vector<DataPregap>& pregaps, uint32_t k) {
    for (const DataPregap& found : pregaps) {
        if (found.track == k) return &found;
    }
    return nullptr;
}

// The track's sectors from lba on, its pregap then its file's contents,
// appended to out (the draft of path), a block at a time; the disk is handed
// what is written as the work goes on, so it need not wait for the end.
bool writeTrack(const ExportJob& job, uint32_t k, uint32_t lba, FileHandle out, const char* path) {
    ReportSink& report = job.report;
    auto owned = std::make_unique<Block>();
    Block& block = *owned;
    const TrackSpec& track = titleTable[job.row].tracks[k];
    const char* name = job.set.files[k].name;
    FileHandle source = systemCalls->openForReading(job.set.pathOf(k).c_str());
    if (source == kNoFile) {
        reportError(report, kErrorCannotOpenTrack, name);
        return false;
    }
    bool audio = track.isAudio != 0;
    uint32_t unit = audio ? kRawSectorSize : kUserDataSize;
    uint8_t* input = audio ? block.sectors : block.userData;
    TrackFileLayout layout = exportedTrackLayout(job.row, k, job.pregaps);
    const DataPregap* found = foundPregap(job.pregaps, k);
    PregapForm form = found != nullptr ? found->form : PregapForm::kMode1;
    uint32_t pregap = layout.pregap, dataEnd = pregap + layout.sectors, total = dataEnd + layout.trailingSilence;
    uint32_t got = 0;
    // Audio is taken only from behind the canonical header of exactly this
    // track's samples: any other header puts other bytes where samples go.
    uint8_t header[kWaveHeaderSize], expected[kWaveHeaderSize];
    canonicalWaveHeader(trackSectors(track) * kRawSectorSize, expected);
    bool ok = !audio || (systemCalls->readFile(source, header, kWaveHeaderSize, &got) && got == kWaveHeaderSize);
    if (ok && audio && std::memcmp(header, expected, kWaveHeaderSize) != 0) {
        appendReport(report, kErrorChangedSinceChecked,
                     name);
        systemCalls->closeFile(source);
        return false;
    }
    // A block never spans the end of the pregap or of the data, so it is
    // either all zeros or all read.
    for (uint32_t done = 0; ok && done < total;) {
        uint32_t phaseEnd = done < pregap ? pregap : done < dataEnd ? dataEnd : total;
        uint32_t count = std::min(kBlockSectors, phaseEnd - done);
        uint32_t bytes = count * unit;
        if (done < pregap || done >= dataEnd) {
            std::memset(input, 0, bytes);
        } else {
            ok = systemCalls->readFile(source, input, bytes, &got) && got == bytes;
        }
        if (ok && !audio && done < pregap) {
            for (uint32_t i = 0; i < count; ++i) {
                makePregapSector(form, done + i, pregap, lba + done + i, block.sectors + size_t(i) * kRawSectorSize);
            }
        } else if (ok && !audio) {
            makeMode1Sectors(lba + done, block.userData, count, block.sectors);
        }
        bytes = count * kRawSectorSize;
        ok = ok && systemCalls->writeFile(out, block.sectors, bytes, &got) && got == bytes;
        if (ok) systemCalls->flushAhead(out);
        done += count;
        if (ok && job.progress != nullptr) {
            job.progress->advance(
                ProgressStep{Work::kExporting, k + 1, summarizeTitle(job.row).trackCount, name, done, total});
        }
    }
    systemCalls->closeFile(source);
    if (!ok) reportError(report, kErrorWritingFailed, path);
    return ok;
}

// The tracks first to last, the first's file starting at lba on the disc,
// into the draft of path, flushed and closed.
bool writeTracks(const ExportJob& job, uint32_t first, uint32_t last, uint32_t lba, const char* draft,
                 const char* path) {
    FileHandle out = systemCalls->createOrReplace(draft);
    if (out == kNoFile) {
        reportError(job.report, kErrorCannotCreate, path);
        return false;
    }
    bool ok = true;
    for (uint32_t k = first; ok && k <= last; ++k) {
        ok = writeTrack(job, k, lba, out, path);
        TrackFileLayout layout = exportedTrackLayout(job.row, k, job.pregaps);
        lba += layout.pregap + layout.sectors + layout.trailingSilence;
    }
    if (ok && !systemCalls->flushFile(out)) {
        reportError(job.report, kErrorWritingFailed, path);
        ok = false;
    }
    systemCalls->closeFile(out);
    return ok;
}

bool writeSheet(const char* draft, const char* path, const char* sheet, uint32_t length, ReportSink& report) {
    FileHandle file = systemCalls->createOrReplace(draft);
    uint32_t moved = 0;
    bool ok = file != kNoFile && systemCalls->writeFile(file, sheet, length, &moved) && moved == length &&
              systemCalls->flushFile(file);
    if (file != kNoFile) systemCalls->closeFile(file);
    if (!ok) reportError(report, kErrorCannotWriteSheet, path);
    return ok;
}

}  // namespace

TrackFileLayout exportedTrackLayout(int row, uint32_t k, const std::vector<DataPregap>& pregaps) {
    const TitleRecord& record = titleTable[row];
    uint32_t count = summarizeTitle(row).trackCount;
    auto pregapOf = [row, &record, &pregaps](uint32_t track) {
        uint32_t gap = gapBefore(row, track);
        if (track == 0 || record.tracks[track].isAudio != 0) return gap;
        const DataPregap* found = foundPregap(pregaps, track);
        if (found != nullptr && found->sectors <= gap) return found->sectors;
        for (const RedumpDisc& disc : redumpDiscsOf(row)) {
            if (disc.track == track + 1 && disc.pregapSectors <= gap) return uint32_t(disc.pregapSectors);
        }
        return gap;
    };
    uint32_t trailing = k + 1 < count && record.tracks[k].isAudio != 0 ? gapBefore(row, k + 1) - pregapOf(k + 1) : 0;
    return TrackFileLayout{pregapOf(k), trackSectors(record.tracks[k]), trailing};
}

// A compressed track or a WAV file of another layout is the repair's to bring
// to its track (decoding, rewriting), not the export's to guess at.
bool setIsExportable(const SetListing& set, int row, ReportSink& report) {
    const TitleRecord& record = titleTable[row];
    uint32_t refused = 0;
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count; ++k) {
        const char* file = set.files[k].name;
        TrackKind kind = trackKindOf(file);
        bool audio = record.tracks[k].isAudio != 0;
        if (isCompressedKind(kind)) {
            appendReport(report, kErrorCompressedNotExportable, file);
            ++refused;
        } else if (audio != (kind == TrackKind::kWave)) {
            appendReport(report, kErrorWrongKindForSlot, file,
                         audio ? "WAV" : "ISO");
            ++refused;
        } else if (audio) {
            WaveForm form = inspectWaveTrack(set.folder, file, &report);
            if (form == WaveForm::kOtherLayout) {
                appendReport(report, kErrorOtherLayoutNotExportable,
                             file);
            }
            refused += form == WaveForm::kCanonical ? 0 : 1;
        }
    }
    if (refused > 0) appendReport(report, kErrorNothingWritten);
    return refused == 0;
}

namespace {

struct ExportNames {
    char path[kMaxTracks + 1][kMaxPath];  // the tracks', then the sheet's
    char draft[kMaxTracks + 1][kMaxPath];
};

}  // namespace

uint32_t exportBinCue(const ExportJob& job) {
    ReportSink& report = job.report;
    const char* folder = job.folder;
    const char* name = job.name;
    bool overwrite = job.existing == ExistingFiles::kReplaced;
    uint32_t count = summarizeTitle(job.row).trackCount;
    bool single = job.files == BinFiles::kOneForTheDisc;
    uint32_t bins = single ? 1 : count;  // the BIN files; names' next is the sheet
    if (!setIsExportable(job.set, job.row, report)) return 1;
    if (std::strlen(folder) + std::strlen(name) + sizeof " (Track 00).bin.export-partial" > kMaxPath) {
        appendReport(report, kErrorExportPathTooLong, folder, name);
        return 1;
    }
    auto ownedNames = std::make_unique<ExportNames>();
    ExportNames& names = *ownedNames;
    // As redump numbers a disc's track files: two digits from ten tracks on.
    int digits = count >= 10 ? 2 : 1;
    for (uint32_t k = 0; k <= bins; ++k) {
        if (k == bins) {
            formatText(names.path[k], kMaxPath, "%s%s.cue", folder, name);
        } else if (single) {
            formatText(names.path[k], kMaxPath, "%s%s.bin", folder, name);
        } else {
            formatText(names.path[k], kMaxPath, "%s%s (Track %0*u).bin", folder, name, digits, k + 1);
        }
        exportDraftNameOf(names.path[k], names.draft[k]);
    }
    // Every file is written as a draft, then all are renamed, the sheet last:
    // the sheet's draft still there means an earlier export was stopped among
    // its renames, and the files of that name are its own to replace.
    FileStatus status;
    bool unfinished = systemCalls->fileStatus(names.draft[bins], &status) && status.kind == FileKind::kRegular;
    for (uint32_t k = 0; !overwrite && !unfinished && k <= bins; ++k) {
        if (!systemCalls->fileStatus(names.path[k], &status)) {
            reportError(report, kErrorCannotTellWhetherExists, names.path[k]);
            return 1;
        }
        if (status.kind != FileKind::kMissing) {
            appendReport(report, kErrorExistsAlready, names.path[k]);
            return 1;
        }
    }
    std::vector<char> text(kMaxTracks * 256);
    char* sheet = text.data();
    uint32_t used = 0, lba = 0;
    bool written = single ? writeTracks(job, 0, count - 1, 0, names.draft[0], names.path[0]) : true;
    if (single) {
        used += formatText(sheet, static_cast<uint32_t>(text.size()), "FILE \"%s.bin\" BINARY\r\n", name);
    }
    for (uint32_t k = 0; written && k < count; ++k) {
        const TrackSpec& track = titleTable[job.row].tracks[k];
        if (!single) written = writeTracks(job, k, k, lba, names.draft[k], names.path[k]);
        TrackFileLayout layout = exportedTrackLayout(job.row, k, job.pregaps);
        // Positions in the track's own file, or in the disc's one file.
        uint32_t fileStart = single ? lba : 0, pregap = layout.pregap;
        char indexZero[16], indexOne[16];
        timeText(fileStart, indexZero);
        timeText(fileStart + pregap, indexOne);
        if (!single) {
            used += formatText(sheet + used, static_cast<uint32_t>(text.size()) - used,
                               "FILE \"%s (Track %0*u).bin\" BINARY\r\n", name, digits, k + 1);
        }
        used += formatText(sheet + used, static_cast<uint32_t>(text.size()) - used,
                           "  TRACK %02u %s\r\n%s%s%s    INDEX 01 %s\r\n", k + 1,
                           track.isAudio != 0 ? "AUDIO" : "MODE1/2352", pregap > 0 ? "    INDEX 00 " : "",
                           pregap > 0 ? indexZero : "", pregap > 0 ? "\r\n" : "", indexOne);
        lba += pregap + layout.sectors + layout.trailingSilence;
    }
    written = written && writeSheet(names.draft[bins], names.path[bins], sheet, used, report);
    if (!written) {
        // An earlier stopped export's sheet draft stays: its files are still to replace.
        for (uint32_t k = 0; k < bins + (unfinished ? 0 : 1); ++k) systemCalls->removeFile(names.draft[k]);
        return 1;
    }
    for (uint32_t k = 0; k <= bins; ++k) {
        if (!systemCalls->renameReplacing(names.draft[k], names.path[k])) {
            reportError(report, kErrorCannotPutInPlace, names.path[k]);
            return 1;
        }
    }
    return 0;
}
