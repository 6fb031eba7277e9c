#include "work/device_export.h"

#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "export/cue_sheet.h"
#include "export/disc_image.h"
#include "identify/folder_identity.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scan/size_comparison.h"
#include "verify/audio_track_verify.h"
#include "verify/data_track_verify.h"
#include "verify/redump_dumps.h"
#include "work/set_verify.h"

namespace {

// Files are named as redump names the disc's files, where one of its dumps
// maps to the title: a DAT manager then knows them.
const RedumpDisc* titleDisc(int row) {
    RedumpDiscs discs = redumpDiscsOf(row);
    return discs.begin() != discs.end() ? discs.begin() : nullptr;
}

// A dump's name from a DAT names files only where it cannot lead out of the
// folder written into, or be no name on some system, or break the sheet's
// lines.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:*?\"<>|") != std::string::npos) {
        return false;
    }
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// The folders of path that do not exist yet, the outermost first.
std::vector<std::string> missingFolders(const SystemCalls& system, std::string path) {
    while (path.size() > 1 && isPathSeparator(path.back())) path.pop_back();
    std::vector<std::string> missing;
    for (size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && !isPathSeparator(path[end])) continue;
        std::string folder = path.substr(0, end);
        FileStatus status;
        if (system.fileStatus(folder.c_str(), &status) && status.kind == FileKind::kMissing) {
            missing.push_back(folder);
        }
    }
    return missing;
}

void removeFolders(const SystemCalls& system, const std::vector<std::string>& made) {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) (void)system.removeFolder(folder->c_str());
}

// ares sets a disc's region to the USA's where its path holds "(USA)", in any
// letter case, and to Japan's elsewhere (mia/medium/pc-engine-cd.cpp).
bool holdsUsaMark(const std::string& path) {
    std::string lowered;
    for (char c : path) lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lowered.find("(usa)") != std::string::npos;
}

// The first limit of the device's loader the measured sheet breaks.
event::SheetBeyondLoader sheetBeyond(const DeviceLayout& device, const SheetMeasure& measure) {
    if (device.longestLine != 0 && measure.longestLine > device.longestLine) {
        return {device.name, SheetLimit::kLine, measure.longestLine, device.longestLine};
    }
    if (device.largestSheet != 0 && measure.bytes > device.largestSheet) {
        return {device.name, SheetLimit::kSheet, measure.bytes, device.largestSheet};
    }
    return {device.name, SheetLimit::kFileName, measure.longestFileName, device.longestFileName};
}

// The export ended before anything was written, where a track's file could
// not be read through: another program holds it (busy), or it changed or
// failed (failed).
DeviceExportOutcome unread(const RunContext& run, const DeviceExportRequest& request, uint32_t track,
                           ReadFailure failure, uint32_t errorCode, DeviceExportOutcome* outcome) {
    tellFault(run, &outcome->failure, trackReadFault(failure, request.set.files[track - 1].name, errorCode));
    run.tell(event::NothingWritten{});
    outcome->refusal = failure == ReadFailure::kHeld ? ExportRefusal::kBusy : ExportRefusal::kFailed;
    return *outcome;
}

}  // namespace

DeviceExportOutcome exportForDevice(const RunContext& run, const DeviceExportRequest& request) {
    const SystemCalls& system = run.system;
    const RedumpDisc* disc = titleDisc(request.row);
    DeviceExportOutcome outcome{ExportRefusal::kFailed, disc != nullptr ? redumpFileNameOf(*disc) : shownTitle(request.row),
                                asFolderPath(request.outFolder), 0, {}, {}, {}, {}};
    if (compareWithTitle(request.set, request.row) != ScanOutcome::kSizesMatch) {
        tellFault(run, &outcome.failure, event::ExportNeedsSizes{});
        outcome.refusal = ExportRefusal::kNotAtSizes;
        return outcome;
    }
    if (!setIsExportable(run, request.set, request.row, &outcome.failure)) {
        outcome.refusal = ExportRefusal::kNotExportable;
        return outcome;
    }
    // The dump the data tracks match, if any: its files are then written as it
    // has them, every track's at the size it gives and each data track's
    // pregap in the form found, and they take its name.
    std::vector<RedumpDump> dumps = dumpsOfDisc(request.row, request.entries);
    DiscLayout layout = titleLayout(request.row);
    const RedumpDump* matched = nullptr;
    std::vector<TrackVerdict> verdicts = verifyDataTracks(run, request.set, request.row, dumps);
    // What the data tracks hold decides the files' layout and name: a track
    // that could not be read through is not exported by a guess.
    for (const TrackVerdict& verdict : verdicts) {
        if (verdict.kind != TrackVerdictKind::kUnreadable) continue;
        return unread(run, request, verdict.track, verdict.failure, verdict.errorCode, &outcome);
    }
    for (const TrackVerdict& verdict : verdicts) {
        if (verdict.kind != TrackVerdictKind::kMatches) continue;
        for (const RedumpDump& dump : dumps) {
            const RedumpEntry* file = dump.tracks[verdict.track - 1];
            if (matched == nullptr && dump.name == verdict.name && file != nullptr &&
                dump.layout.pregapOf(verdict.track - 1) == verdict.pregapSectors) {
                matched = &dump;
            }
        }
    }
    if (request.correctOffset) {
        // Every audio track is compared, a lossy one too: it cannot match,
        // and no shift then makes the set's audio pass for a dump's.
        AudioVerdict audio = verifyAudioTracks(run, request.set, request.row, dumps, {});
        if (audio.kind == AudioVerdictKind::kUnreadable) {
            return unread(run, request, audio.failedTrack, audio.failure, audio.errorCode, &outcome);
        }
        const RedumpDump* heard = nullptr;
        for (const RedumpDump& dump : dumps) {
            if (audio.kind == AudioVerdictKind::kMatches && dump.name == audio.name) heard = &dump;
        }
        if (heard == nullptr || (matched != nullptr && matched != heard)) {
            // Said for its cause: no audio to shift, or audio a lossy file
            // made, which no dump's can be.
            event::AudioOffsetUnverified why;
            if (audio.kind == AudioVerdictKind::kNoAudio) {
                why.why = OffsetUncorrected::kNoAudio;
            } else if (std::vector<LossyTrack> lossy = lossyTracks(run.system, request.set, request.row);
                       !lossy.empty()) {
                why = event::AudioOffsetUnverified{OffsetUncorrected::kLossy, lossy.front().track, lossy.front().source};
            }
            tellFault(run, &outcome.failure, why);
            run.tell(event::NothingWritten{});
            outcome.refusal = ExportRefusal::kOffsetUnverified;
            return outcome;
        }
        matched = heard;
        outcome.shiftedSamples = audio.offsetSamples;
    }
    if (matched != nullptr) {
        layout = matched->layout;
        for (const TrackVerdict& verdict : verdicts) {
            if (verdict.kind == TrackVerdictKind::kMatches && layout.pregapOf(verdict.track - 1) == verdict.pregapSectors) {
                layout.spans[verdict.track - 1].form = verdict.form;
            }
        }
        disc = redumpDiscNamed(matched->name);
        if (disc != nullptr) {
            outcome.name = redumpFileNameOf(*disc);
        } else if (isPlainFileName(matched->name)) {
            outcome.name = matched->name;
        }
    }
    const DeviceLayout& device = request.device;
    if (device.regionInPath && isUsaTitle(request.row) && !holdsUsaMark(outcome.name)) outcome.name += " (USA)";
    if (device.regionInPath && !isUsaTitle(request.row) && holdsUsaMark(outcome.place + outcome.name)) {
        std::string path = outcome.place + outcome.name;
        tellFault(run, &outcome.failure, event::RegionFromPath{device.name, path});
        run.tell(event::NothingWritten{});
        outcome.refusal = ExportRefusal::kDeviceCannotRead;
        return outcome;
    }
    bool catalogLine = device.redumpsSheet && disc != nullptr && disc->catalogLine;
    SheetFit fit = sheetFitFor(device, layout, outcome.name, catalogLine);
    if (device.format == ImageFormat::kBinCue && !fit.fits) {
        tellFault(run, &outcome.failure, sheetBeyond(device, fit.measure));
        run.tell(event::NothingWritten{});
        outcome.refusal = ExportRefusal::kDeviceCannotRead;
        return outcome;
    }
    if ((titleTable[request.row].notes & device.reportedNoBoot) != 0) {
        run.tell(event::ReportedNotToBoot{device.name});
    }
    // A failed export takes back the folders it made, so that it leaves
    // nothing behind; folders that were there stay.
    // Made for an export placed now, the folders are on the disk before its
    // files are put in them; for one placed by its caller, they reach it
    // with the caller's flush.
    bool flushFolders = request.placing == Placing::kNow;
    std::vector<std::string> made = missingFolders(system, outcome.place);
    SystemResult folder = makeFolders(system, outcome.place, flushFolders);
    if (!folder) {
        tellFault(run, &outcome.failure, event::CannotMakeExportFolder{outcome.place, folder.code});
        removeFolders(system, made);
        outcome.refusal = ExportRefusal::kFolderUnusable;
        return outcome;
    }
    // No other run writes into the folder meanwhile. A run that waited
    // makes the folders again, where the one it waited for took back its own.
    FolderLock lock(system);
    if (request.folderLock != FolderLocking::kTheCallers) {
        bool busy = false;
        lock = lockFolderForChange(run, outcome.place.c_str(), FolderChange::kExport,
                                   request.folderLock == FolderLocking::kWaited, &busy);
        if (busy) {
            tellFault(run, &outcome.failure, event::FolderBusy{outcome.place});
            outcome.refusal = ExportRefusal::kBusy;
            return outcome;
        }
        folder = makeFolders(system, outcome.place, flushFolders);
        if (!folder) {
            tellFault(run, &outcome.failure, event::CannotMakeExportFolder{outcome.place, folder.code});
            outcome.refusal = ExportRefusal::kFolderUnusable;
            return outcome;
        }
    }
    if (device.folderOfItsOwn) outcome.place += outcome.name + kPathSeparator;
    std::vector<std::string> game = missingFolders(system, outcome.place);
    made.insert(made.end(), game.begin(), game.end());
    folder = makeFolders(system, outcome.place, flushFolders);
    if (!folder) {
        tellFault(run, &outcome.failure, event::CannotMakeExportFolder{outcome.place, folder.code});
        removeFolders(system, made);
        return outcome;
    }
    ExportJob job{request.set,        layout,        outcome.place.c_str(), outcome.name.c_str(),
                  request.existing,   fit.files,     device.audio,          outcome.shiftedSamples,
                  catalogLine,        request.placing, request.takenByThisRun, request.mayReplace,
                  &outcome.failure};
    uint32_t failures = 0;
    if (device.format == ImageFormat::kChd) {
        failures = exportChd(run, job, request.toolOutput);
        outcome.place += outcome.name + ".chd";
        outcome.files.push_back(outcome.place);
    } else {
        failures = exportBinCue(run, job, &outcome.fileCrcs, &outcome.drafts);
        for (const std::string& file : trackFileNames(outcome.name, request.row, fit.files, device.audio)) {
            outcome.files.push_back(outcome.place + file);
        }
        outcome.files.push_back(outcome.place + outcome.name + ".cue");
    }
    if (failures > 0) {
        removeFolders(system, made);
        // The failure returned says why: a file another program holds is no
        // fault of the set.
        if (outcome.failure.has_value() && std::holds_alternative<event::TrackHeld>(*outcome.failure)) {
            outcome.refusal = ExportRefusal::kBusy;
        }
        return outcome;
    }
    if (request.correctOffset) {
        run.tell(event::AudioShifted{matched->name, outcome.shiftedSamples});
    }
    outcome.refusal = ExportRefusal::kNone;
    return outcome;
}
