#include "repair/repair_run.h"

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/text_format.h"
#include "disc/cd_audio.h"
#include "platform/text.h"
#include "repair/audio_track_repair.h"
#include "repair/cue_sheet.h"
#include "repair/repair_paths.h"
#include "repair/repaired_set_check.h"
#include "repair/set_preflight.h"
#include "repair/track_resize.h"
#include "repair/wave_track_check.h"
#include "scan/track_kind.h"

namespace {

// The outcome goes back to the caller; the other two fields only decide which closing events are
// told.
struct RepairTally {
    RepairOutcome outcome;
    uint32_t unchanged;
    bool waveFormatError;
};

// One open for the check and the change: nothing can come between them.
TrackRepairEnd repairDataTrack(const RunContext& run, const SetListing& set, uint32_t k, uint32_t target,
                               const RepairRequest& request) {
    FileHandle file = kNoFile;
    SystemResult opened = run.system.openForUpdating(set.pathOf(k).c_str(), &file);
    if (!opened) {
        run.tell(event::CannotOpenForUpdating{opened.code});
        return TrackRepairEnd::failedCall(opened.code);
    }
    uint32_t code = 0;
    TrackRepairEnd end = TrackRepairEnd::success();
    switch (dataTrackMayChange(run, file, target, request.dataCuts, &code)) {
        case DataCheck::kMayChange:
            if (resizeTrackFile(run, file, static_cast<int32_t>(target), &code) != 1) {
                end = TrackRepairEnd::failedCall(code);
            }
            break;
        case DataCheck::kCannotRead:
            end = TrackRepairEnd::failedCall(code);
            break;
        case DataCheck::kWaveInDataSlot:
            end = TrackRepairEnd::refused(TrackFault::kWaveInDataSlot);
            break;
        case DataCheck::kCutWouldLoseData:
            end = TrackRepairEnd::refused(TrackFault::kDataCutRefused);
            break;
    }
    run.system.closeFile(file);
    return end;
}

void tellSummary(const RunContext& run, RepairTally* tally, uint32_t trackCount, const RepairRequest& request) {
    if (tally->outcome.failures > 0) {
        run.tell(event::RepairFailed{tally->outcome.failures});
        if (tally->waveFormatError) run.tell(event::WaveFormatWarning{});
        return;
    }
    if (tally->unchanged == trackCount && !request.filesChangedBefore) {
        run.tell(event::NoChangesMade{});
    } else {
        run.tell(event::RepairSucceeded{});
        tally->outcome.reportedSuccess = true;
    }
}

// One track brought to its size in the table, with its events.
void repairTrack(const RunContext& run, const SetListing& set, uint32_t k, const RepairRequest& request,
                 RepairTally* tally) {
    const TrackFile& file = set.files[k];
    const TrackSpec& track = titleTable[request.titleRow].tracks[k];
    run.tell(event::TrackStarted{file.name});
    TrackRepair& done = tally->outcome.tracks[k];
    // A WAV file of CD audio at its size may still hold its audio behind
    // other chunks: it is written again like one of another size. Any other
    // file of the right size is left as it is.
    bool atSize = file.size == track.byteSize;
    UnheardEvents unheard;
    bool otherLayout = atSize && track.isAudio != 0 &&
                       (file.wave != WaveForm::kNotLooked
                            ? file.wave == WaveForm::kOtherLayout
                            : inspectWaveTrack(RunContext{run.system, unheard}, set.folder, file.name) ==
                                  WaveForm::kOtherLayout);
    if (atSize && !otherLayout) {
        run.tell(event::TrackSizeCorrect{track.byteSize});
        ++tally->unchanged;
        done.action = TrackAction::kNone;
        return;
    }
    // Audio behind other chunks is what the rewrite keeps: its length, not
    // the file's, is what is cut or padded.
    bool behindChunks = file.wave == WaveForm::kOtherLayout && file.audioOffset != kWaveHeaderSize;
    uint64_t held = behindChunks ? file.audioBytes + kWaveHeaderSize : file.size;
    bool reduce = held > track.byteSize;
    uint64_t difference = reduce ? held - track.byteSize : track.byteSize - held;
    tally->outcome.changedFiles = true;
    TrackRepairEnd end = track.isAudio != 0
                             ? repairAudioTrack(run, set.folder, file.name, track.byteSize, request.waveLimitBytes)
                             : repairDataTrack(run, set, k, track.byteSize, request);
    tally->waveFormatError = tally->waveFormatError || end.headerRefused;
    if (end.fault == TrackFault::kDataCutRefused) ++tally->outcome.refusedDataCuts;
    done.action = !end ? TrackAction::kFailed
                  : difference == 0 ? TrackAction::kSizedAgain
                  : reduce          ? TrackAction::kReduced
                                    : TrackAction::kEnlarged;
    if (!end) {
        done.errorCode = end.errorCode;
        done.fault = end.fault;
    }
    if (end && difference == 0) {
        run.tell(event::TrackSizeCorrectAgain{track.byteSize});
    } else if (end && reduce) {
        run.tell(event::TrackReduced{difference});
    } else if (end) {
        run.tell(event::TrackEnlarged{difference});
    } else {
        ++tally->outcome.failures;
        run.tell(event::TrackFailed{});
    }
}

// False where a stop was asked before the last track: the tracks from there
// on are left as they were.
bool repairTracks(const RunContext& run, const SetListing& set, uint32_t trackCount, const RepairRequest& request,
                  RepairTally* tally) {
    for (uint32_t k = 0; k < trackCount; ++k) {
        if (run.stopAsked()) {
            run.tell(event::RepairStopped{.tracksDone = k, .trackCount = trackCount});
            return false;
        }
        ProgressStep step{Work::kRepairing, k + 1, trackCount, set.files[k].name, 0,
                          titleTable[request.titleRow].tracks[k].byteSize};
        run.advance(step);
        repairTrack(run, set, k, request, tally);
        step.done = step.total;
        run.advance(step);
    }
    return true;
}

// The tracks changed in place are put on the disk together before the
// sheet is written and before success is claimed: a sheet found after a
// loss of power then speaks of tracks at their sizes.
bool flushChangedTracks(const RunContext& run, const SetListing& set, const RepairOutcome& outcome) {
    std::vector<std::string> paths;
    for (uint32_t k = 0; k < outcome.tracks.size(); ++k) {
        TrackAction action = outcome.tracks[k].action;
        if (action != TrackAction::kNone && action != TrackAction::kNotReached) paths.push_back(set.pathOf(k));
    }
    std::vector<const char*> names;
    for (const std::string& path : paths) names.push_back(path.c_str());
    if (names.empty()) return true;
    SystemResult flushed = run.system.flushWritten(names.data(), static_cast<uint32_t>(names.size()));
    if (!flushed) run.tell(event::WritingFailed{set.folder, flushed.code});
    return bool(flushed);
}

}  // namespace

RepairOutcome runRepair(const RunContext& run, const RepairRequest& request, const SetListing& set) {
    uint32_t trackCount = summarizeTitle(request.titleRow).trackCount;
    run.tell(event::RepairStarted{set.folder, request.titleRow, trackCount});
    char cueName[kMaxPath];
    sheetNameOf(request.titleRow, cueName);

    RepairTally tally{{0, 0, false, false, false, cueName, {}}, 0, false};
    for (uint32_t k = 0; k < trackCount; ++k) {
        const TrackFile& file = set.files[k];
        tally.outcome.tracks.push_back(TrackRepair{file.name, file.size,
                                                   titleTable[request.titleRow].tracks[k].byteSize,
                                                   TrackAction::kNotReached, 0, TrackFault::kNone});
    }
    tally.outcome.failures = checkSetBeforeRepair(run, set, request.titleRow, cueName);
    if (tally.outcome.failures > 0) {
        run.tell(event::ChecksFailed{});
        tellSummary(run, &tally, trackCount, request);
        return tally.outcome;
    }

    if (!repairTracks(run, set, trackCount, request, &tally)) {
        // No sheet for a set whose tracks are not all at their sizes.
        tally.outcome.stopped = true;
        return tally.outcome;
    }
    if (!flushChangedTracks(run, set, tally.outcome)) {
        ++tally.outcome.failures;
    } else if (writeCueSheet(run, set, request.titleRow, cueName)) {
        run.tell(event::SheetWritten{cueName});
    } else {
        ++tally.outcome.failures;
        run.tell(event::SheetFailed{});
    }
    // Success is only what the files on the disk show: every track and the
    // sheet are read back before it is claimed.
    if (tally.outcome.failures == 0) {
        uint32_t problems = checkRepairedSet(run, set, request.titleRow, cueName);
        tally.outcome.failures += problems;
        if (problems > 0) run.tell(event::ChecksFailed{});
    }
    tellSummary(run, &tally, trackCount, request);
    return tally.outcome;
}
