#include "repair/repair_run.h"

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/text_format.h"
#include "platform/text.h"
#include "repair/audio_track_repair.h"
#include "repair/cue_sheet.h"
#include "repair/repair_paths.h"
#include "repair/repaired_set_check.h"
#include "repair/set_preflight.h"
#include "repair/track_resize.h"
#include "repair/wave_track_check.h"

namespace {

struct RepairTally {
    RepairOutcome outcome;
    uint32_t unchanged;
    bool waveFormatError;
};

// A track's events on their way to the run's: the track's record takes the
// first system error and what the events say went wrong.
class TrackEvents : public Events {
public:
    explicit TrackEvents(Events& events) : events_(events) {}

    void tell(const Event& event) override {
        if (errorCode == 0) errorCode = errorCodeOf(event);
        if (isOneOf<event::InvalidWaveFormat, event::InvalidRiffSize, event::InvalidSoundFormat,
                    event::InvalidSampleRate, event::InvalidChannelCount, event::InvalidBitsPerSample,
                    event::InvalidByteRate, event::InvalidBlockAlign, event::DataChunkTooLarge>(event)) {
            waveFormatError = true;
            noteFault(TrackFault::kNotCdAudio);
        } else if (isOneOf<event::WaveAudioNotPcm, event::WaveAudioRate, event::WaveAudioChannels,
                           event::WaveAudioBits>(event)) {
            noteFault(TrackFault::kNotCdAudio);
        } else if (std::holds_alternative<event::WaveResizeRefused>(event)) {
            noteFault(TrackFault::kBeyondLimit);
        } else if (std::holds_alternative<event::DataCutWouldLoseData>(event)) {
            noteFault(TrackFault::kDataCutRefused);
        } else if (std::holds_alternative<event::WaveInDataTrackPlace>(event)) {
            noteFault(TrackFault::kWaveInDataSlot);
        }
        events_.tell(event);
    }
    void scanned(const SetListing& set, int row) override { events_.scanned(set, row); }
    void advance(const ProgressStep& step) override { events_.advance(step); }

    uint32_t errorCode = 0;
    TrackFault fault = TrackFault::kNone;
    bool waveFormatError = false;

private:
    void noteFault(TrackFault found) {
        if (fault == TrackFault::kNone) fault = found;
    }

    Events& events_;
};

// One open for the check and the change: nothing can come between them.
bool repairDataTrack(const RunContext& run, const SetListing& set, uint32_t k, uint32_t target,
                     const RepairRequest& request) {
    FileHandle file = kNoFile;
    SystemResult opened = run.system.openForUpdating(set.pathOf(k).c_str(), &file);
    if (!opened) {
        run.tell(event::CannotOpenForUpdating{opened.code});
        return false;
    }
    bool done = dataTrackMayChange(run, file, target, request.dataCuts) == DataCheck::kMayChange &&
                resizeTrackFile(run, file, static_cast<int32_t>(target)) == 1;
    run.system.closeFile(file);
    return done;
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
    // other chunks: it is written again like one of another size. Any
    // other file of the right size is left as it is.
    UnheardEvents unheard;
    bool otherLayout = file.size == track.byteSize && track.isAudio != 0 &&
                       inspectWaveTrack(RunContext{run.system, unheard}, set.folder, file.name) == WaveForm::kOtherLayout;
    if (file.size == track.byteSize && !otherLayout) {
        run.tell(event::TrackSizeCorrect{track.byteSize});
        ++tally->unchanged;
        done.action = TrackAction::kNone;
        return;
    }
    bool reduce = file.size > track.byteSize;
    uint64_t difference = reduce ? file.size - track.byteSize : track.byteSize - file.size;
    tally->outcome.changedFiles = true;
    TrackEvents events(run.events);
    RunContext trackRun = run.heardBy(events);
    bool repaired = track.isAudio != 0
                        ? repairAudioTrack(trackRun, set.folder, file.name, track.byteSize, request.waveLimitBytes)
                        : repairDataTrack(trackRun, set, k, track.byteSize, request);
    tally->waveFormatError = tally->waveFormatError || events.waveFormatError;
    if (events.fault == TrackFault::kDataCutRefused) ++tally->outcome.refusedDataCuts;
    done.action = !repaired ? TrackAction::kFailed
                  : difference == 0 ? TrackAction::kSizedAgain
                  : reduce          ? TrackAction::kReduced
                                    : TrackAction::kEnlarged;
    if (!repaired) {
        done.errorCode = events.errorCode;
        done.fault = events.fault != TrackFault::kNone ? events.fault
                     : events.errorCode != 0           ? TrackFault::kSystem
                                                       : TrackFault::kOther;
    }
    if (repaired && difference == 0) {
        run.tell(event::TrackSizeCorrectAgain{track.byteSize});
    } else if (repaired) {
        run.tell(reduce ? Event(event::TrackReduced{difference}) : Event(event::TrackEnlarged{difference}));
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
    if (writeCueSheet(run, set, request.titleRow, cueName)) {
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
