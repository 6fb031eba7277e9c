#include "export/bin_export.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/text_format.h"
#include "export/cue_sheet.h"
#include "export/disc_image.h"
#include "platform/crc32.h"
#include "repair/draft_name.h"
#include "repair/wave_header.h"
#include "scan/track_kind.h"

namespace {

// Large sequential reads and writes: 512 sectors at a time.
constexpr uint32_t kBlockSectors = 512;
// The longest sheet of its own an export may replace: an export's sheet of a
// hundred tracks is a few kilobytes.
constexpr uint32_t kLongestOwnSheet = 64 * 1024;

struct ExportNames {
    char path[kMaxTracks + 1][kMaxPath];  // the tracks', then the sheet's
    char draft[kMaxTracks + 1][kMaxPath];
};

// Tracks first to last of the disc, their sectors as the layout places them
// (a WAV file's behind its header), into the draft of path, left open in
// *out, and the CRC-32 of the bytes written. Placed now, the disk is handed
// what is written as the work goes on, and the draft is flushed with the others once all are written
// (closeDrafts), so that the next file is written while the disk takes this
// one; placed by the caller, the system writes it out when it will.
bool writeTracks(const RunContext& run, const ExportJob& job, DiscImage& image, uint32_t first, uint32_t last,
                 const char* draft, const char* path, bool wave, FileHandle* out, uint32_t* crc) {
    const SystemCalls& system = run.system;
    SystemResult created = system.createOrReplace(draft, out);
    if (!created) {
        tellFault(run, job.failure, event::CannotCreate{path, created.code});
        return false;
    }
    auto fail = [&system, out] {
        system.closeFile(*out);
        *out = kNoFile;
        return false;
    };
    std::vector<uint8_t> block(size_t(kBlockSectors) * kRawSectorSize);
    uint32_t sum = 0;
    if (wave) {
        uint8_t header[kWaveHeaderSize];
        canonicalWaveHeader(static_cast<uint32_t>(job.layout.fileSizeOf(first)), header);
        uint32_t got = 0;
        Attempt ok = Attempt::moved(system.writeFile(*out, header, kWaveHeaderSize, &got), &got, kWaveHeaderSize);
        if (!ok) {
            tellFault(run, job.failure, event::WritingFailed{path, ok.errorCode});
            return fail();
        }
        sum = crc32Continued(sum, header, kWaveHeaderSize);
    }
    uint32_t tracks = static_cast<uint32_t>(job.layout.spans.size());
    for (uint32_t k = first; k <= last; ++k) {
        if (run.stopAsked()) {
            tellFault(run, job.failure, event::ExportStopped{});
            return fail();
        }
        const TrackSpan& span = job.layout.spans[k];
        uint32_t total = span.fileEnd - span.fileStart;
        for (uint32_t done = 0; done < total;) {
            uint32_t count = std::min(kBlockSectors, total - done), got = 0, bytes = count * kRawSectorSize;
            if (!image.read(span.fileStart + done, count, block.data())) {
                const char* name = job.set.files[image.failedTrack - 1].name;
                tellFault(run, job.failure, trackReadFault(image.failure, name, image.errorCode));
                return fail();
            }
            Attempt ok = Attempt::moved(system.writeFile(*out, block.data(), bytes, &got), &got, bytes);
            if (!ok) {
                tellFault(run, job.failure, event::WritingFailed{path, ok.errorCode});
                return fail();
            }
            if (job.placing == Placing::kNow) system.flushAhead(*out);
            sum = crc32Continued(sum, block.data(), bytes);
            done += count;
            run.advance(ProgressStep{Work::kExporting, k + 1, tracks, job.set.files[k].name, done, total});
        }
    }
    *crc = sum;
    return true;
}

// Every open draft closed, each flushed first where all were written and
// flush asks it; false when they were not, or one cannot be flushed (told,
// and kept in failure).
bool closeDrafts(const RunContext& run, std::vector<FileHandle>& drafts, const ExportNames& names, bool written,
                 bool flush, KeptFault* failure) {
    for (size_t k = 0; k < drafts.size(); ++k) {
        if (drafts[k] == kNoFile) continue;
        if (written && flush) {
            SystemResult flushed = run.system.flushFile(drafts[k]);
            if (!flushed) tellFault(run, failure, event::WritingFailed{names.path[k], flushed.code});
            written = bool(flushed);
        }
        run.system.closeFile(drafts[k]);
        drafts[k] = kNoFile;
    }
    return written;
}

bool writeSheet(const RunContext& run, const char* draft, const char* path, const char* sheet, uint32_t length,
                bool flush, KeptFault* failure) {
    const SystemCalls& system = run.system;
    FileHandle file = kNoFile;
    uint32_t moved = 0;
    Attempt ok = Attempt::of(system.createOrReplace(draft, &file));
    if (ok) ok = Attempt::moved(system.writeFile(file, sheet, length, &moved), &moved, length);
    if (ok && flush) ok = Attempt::of(system.flushFile(file));
    if (file != kNoFile) system.closeFile(file);
    if (!ok) tellFault(run, failure, event::CannotWriteSheet{path, ok.errorCode});
    return ok.done;
}

// Whether the sheet at path names no file but those of bins (bare names):
// only then is it an earlier export's, which this one may replace. A sheet
// that names a set's own tracks is that set's.
bool namesOnly(const SystemCalls& system, const char* path, const std::vector<std::string>& bins) {
    FileHandle file = kNoFile;
    if (!system.openForReading(path, &file)) return false;
    std::string text(kLongestOwnSheet + 1, '\0');
    uint32_t got = 0;
    bool read = bool(system.readFile(file, &text[0], kLongestOwnSheet + 1, &got));
    system.closeFile(file);
    if (!read || got > kLongestOwnSheet) return false;
    text.resize(got);
    for (size_t at = text.find("FILE \""); at != std::string::npos; at = text.find("FILE \"", at + 1)) {
        size_t end = text.find('"', at + 6);
        if (end == std::string::npos) return false;
        if (std::find(bins.begin(), bins.end(), text.substr(at + 6, end - at - 6)) == bins.end()) return false;
    }
    return true;
}

}  // namespace

// A file of the other kind in a track's place means the files are not in
// track order: written out, a WAV file's bytes would make a data track.
bool setIsExportable(const RunContext& run, const SetListing& set, int row, KeptFault* failure) {
    const TitleRecord& record = titleTable[row];
    uint32_t refused = 0;
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count; ++k) {
        const char* file = set.files[k].name;
        bool audio = record.tracks[k].isAudio != 0;
        if (audio != (trackKindOf(file) == TrackKind::kWave)) {
            tellFault(run, failure, event::WrongKindForSlot{file, audio});
            ++refused;
        }
    }
    if (refused > 0) run.tell(event::NothingWritten{});
    return refused == 0;
}

uint32_t exportBinCue(const RunContext& run, const ExportJob& job, std::vector<uint32_t>* crcs,
                      std::vector<DraftFile>* toPlace) {
    const SystemCalls& system = run.system;
    const char* folder = job.folder;
    const char* name = job.name;
    const DiscLayout& layout = job.layout;
    bool overwrite = job.existing == ExistingFiles::kReplaced;
    uint32_t count = static_cast<uint32_t>(layout.spans.size());
    if (std::strlen(folder) + std::strlen(name) + sizeof " (Track 00).wav.export-partial" > kMaxPath) {
        tellFault(run, job.failure, event::ExportPathTooLong{.folder = folder, .name = name});
        return 1;
    }
    auto ownedNames = std::make_unique<ExportNames>();
    ExportNames& names = *ownedNames;
    std::vector<std::string> binNames = trackFileNames(name, layout.row, job.files, job.audio);
    uint32_t bins = static_cast<uint32_t>(binNames.size());  // names' next is the sheet
    std::string sheetName = std::string(name) + ".cue";
    for (uint32_t k = 0; k <= bins; ++k) {
        formatText(names.path[k], kMaxPath, "%s%s", folder, k < bins ? binNames[k].c_str() : sheetName.c_str());
        exportDraftNameOf(names.path[k], names.draft[k]);
    }
    // Every file is written as a draft, then all are renamed, the sheet last:
    // the sheet's draft still there means an earlier export was stopped among
    // its renames, and the files of that name are its own to replace. Files
    // of its names that are there already (a name another export of this run
    // is still to take counts as one) are asked about, where the job asks,
    // before anything is written.
    FileStatus status;
    std::vector<std::string> there;
    bool takenByAnother = false;
    for (uint32_t k = 0; job.takenByThisRun && k <= bins; ++k) {
        if (!job.takenByThisRun(names.path[k])) continue;
        there.push_back(names.path[k]);
        takenByAnother = true;
    }
    bool unfinished = system.fileStatus(names.draft[bins], &status) && status.kind == FileKind::kRegular;
    FileKind sheetKind = FileKind::kMissing;
    for (uint32_t k = 0; !unfinished && k <= bins; ++k) {
        SystemResult looked = system.fileStatus(names.path[k], &status);
        if (!looked) {
            tellFault(run, job.failure, event::CannotTellWhetherExists{names.path[k], looked.code});
            return 1;
        }
        if (status.kind == FileKind::kMissing) continue;
        if (k == bins) sheetKind = status.kind;
        there.push_back(names.path[k]);
    }
    if (!there.empty()) {
        bool replace = overwrite || (job.existing == ExistingFiles::kAsked && job.mayReplace(there));
        if (!replace || takenByAnother) {
            tellFault(run, job.failure, event::ExistsAlready{there.front()});
            return 1;
        }
        if (sheetKind != FileKind::kMissing &&
            (sheetKind != FileKind::kRegular || !namesOnly(system, names.path[bins], binNames))) {
            tellFault(run, job.failure, event::SheetOfAnother{names.path[bins]});
            return 1;
        }
    }
    DiscImage image(system, job.set, layout, job.shiftSamples);
    std::vector<uint32_t> sums(bins + 1);
    std::vector<FileHandle> drafts(bins, kNoFile);
    bool written = true;
    if (bins == 1) {
        written = writeTracks(run, job, image, 0, count - 1, names.draft[0], names.path[0], false, &drafts[0],
                              &sums[0]);
    } else {
        for (uint32_t k = 0; written && k < count; ++k) {
            bool wave = job.audio == AudioFiles::kWave && titleTable[layout.row].tracks[k].isAudio != 0;
            written = writeTracks(run, job, image, k, k, names.draft[k], names.path[k], wave, &drafts[k], &sums[k]);
        }
    }
    bool placeNow = job.placing == Placing::kNow;
    written = closeDrafts(run, drafts, names, written, placeNow, job.failure);
    std::string sheet = cueSheetText(layout, binNames, job.catalogLine);
    written = written && writeSheet(run, names.draft[bins], names.path[bins], sheet.data(),
                                    static_cast<uint32_t>(sheet.size()), placeNow, job.failure);
    sums[bins] = crc32Continued(0, sheet.data(), sheet.size());
    if (!written) {
        // An earlier stopped export's sheet draft stays: its files are still to replace.
        for (uint32_t k = 0; k < bins + (unfinished ? 0 : 1); ++k) (void)system.removeFile(names.draft[k]);
        return 1;
    }
    if (crcs != nullptr) *crcs = std::move(sums);
    if (!placeNow) {
        if (toPlace != nullptr) {
            for (uint32_t k = 0; k <= bins; ++k) toPlace->push_back(DraftFile{names.draft[k], names.path[k]});
        }
        return 0;
    }
    for (uint32_t k = 0; k <= bins; ++k) {
        SystemResult renamed = system.renameReplacing(names.draft[k], names.path[k]);
        if (!renamed) {
            tellFault(run, job.failure, event::CannotPutInPlace{names.path[k], renamed.code});
            return 1;
        }
    }
    return 0;
}

uint32_t placeDrafts(const RunContext& run, const std::vector<DraftFile>& files, KeptFault* failure) {
    for (const DraftFile& file : files) {
        SystemResult renamed = run.system.renameUnflushed(file.draft.c_str(), file.path.c_str());
        if (!renamed) {
            tellFault(run, failure, event::CannotPutInPlace{file.path, renamed.code});
            return 1;
        }
    }
    return 0;
}
