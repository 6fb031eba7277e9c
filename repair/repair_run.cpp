#include "repair/repair_run.h"

#include "catalogue/title_summary.h"
#include "platform/errors.h"
#include "catalogue/title_table.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "repair/audio_track_repair.h"
#include "repair/cue_sheet.h"
#include "repair/repaired_set_check.h"
#include "repair/set_preflight.h"
#include "repair/track_resize.h"
#include "repair/wave_track_check.h"
#include "report/grouped_number.h"
#include "report/repair_texts.h"
#include "report/text_format.h"

namespace {

struct RepairTally {
    RepairOutcome outcome;
    uint32_t unchanged;
    bool waveFormatError;
};

// One open for the check and the change: nothing can come between them.
bool repairDataTrack(const SetListing& set, uint32_t k, uint32_t target, const RepairRequest& request,
                     RepairTally* tally, ReportSink& report) {
    FileHandle file = systemCalls->openForUpdating(set.pathOf(k).c_str());
    if (file == kNoFile) {
        reportError(report, kErrorCannotOpenForUpdating);
        return false;
    }
    bool done = false;
    DataCheck checked = dataTrackMayChange(file, target, request.dataCuts, report);
    if (checked != DataCheck::kMayChange) {
        if (checked == DataCheck::kCutWouldLoseData) ++tally->outcome.refusedDataCuts;
        TrackRepair& track = tally->outcome.tracks[k];
        track.fault = checked == DataCheck::kCutWouldLoseData ? TrackFault::kDataCutRefused
                      : checked == DataCheck::kWaveInDataSlot ? TrackFault::kWaveInDataSlot
                                                              : TrackFault::kSystem;
    } else {
        done = resizeTrackFile(file, static_cast<int32_t>(target), report) == 1;
    }
    systemCalls->closeFile(file);
    return done;
}

void reportSummary(RepairTally* tally, uint32_t trackCount, const RepairRequest& request, ReportSink& report) {
    if (tally->outcome.failures > 0) {
        appendReport(report, kFailureErrorsOccured, tally->outcome.failures);
        if (tally->waveFormatError) {
            appendReport(report, kWarningWaveFormatError);
        }
        return;
    }
    if (tally->unchanged == trackCount && !request.filesChangedBefore) {
        appendReport(report, kNoChangesMade);
    } else {
        appendReport(report, kRepairSucceeded);
        tally->outcome.reportedSuccess = true;
    }
}

// One track brought to its size in the table, with its lines of the report.
void repairTrack(const SetListing& set, uint32_t k, const RepairRequest& request, const AudioRepair& audio,
                 RepairTally* tally, ReportSink& report) {
    const TrackFile& file = set.files[k];
    const TrackSpec& track = titleTable[request.titleRow].tracks[k];
    appendReport(report, kRepairTrackFile, file.name);
    TrackRepair& done = tally->outcome.tracks[k];
    char grouped[kGroupedNumberSize];
    // A WAV file of CD audio at its size may still hold its audio behind
    // other chunks: it is written again like one of another size. Any
    // other file of the right size is left as it is.
    bool otherLayout = file.size == track.byteSize && track.isAudio != 0 &&
                       inspectWaveTrack(set.folder, file.name, nullptr) == WaveForm::kOtherLayout;
    if (file.size == track.byteSize && !otherLayout) {
        formatGrouped(track.byteSize, grouped);
        appendReport(report, kActionNoneSizeCorrect, grouped);
        ++tally->unchanged;
        done.action = TrackAction::kNone;
        return;
    }
    bool reduce = file.size > track.byteSize;
    uint64_t difference = reduce ? file.size - track.byteSize : track.byteSize - file.size;
    tally->outcome.changedFiles = true;
    setLastErrorCode(0);
    bool waveFormatError = false, beyondLimit = false;
    bool repaired = track.isAudio != 0
                        ? repairAudioTrack(set.folder, file.name, track.byteSize, audio, &waveFormatError, &beyondLimit)
                        : repairDataTrack(set, k, track.byteSize, request, tally, report);
    tally->waveFormatError = tally->waveFormatError || waveFormatError;
    done.action = !repaired ? TrackAction::kFailed
                  : difference == 0 ? TrackAction::kSizedAgain
                  : reduce          ? TrackAction::kReduced
                                    : TrackAction::kEnlarged;
    if (!repaired) {
        done.errorCode = lastErrorCode();
        if (done.fault == TrackFault::kNone) {
            done.fault = waveFormatError ? TrackFault::kNotCdAudio
                         : beyondLimit   ? TrackFault::kBeyondLimit
                         : done.errorCode != 0 ? TrackFault::kSystem
                                               : TrackFault::kOther;
        }
    }
    if (repaired && difference == 0) {
        formatGrouped(track.byteSize, grouped);
        appendReport(report, kActionSizeCorrectAgain, grouped);
    } else if (repaired) {
        formatGrouped(difference, grouped);
        appendReport(report, reduce ? kActionReduced : kActionEnlarged, grouped);
    } else {
        ++tally->outcome.failures;
        appendReport(report, kEmptyLine);
    }
}

void repairTracks(const SetListing& set, uint32_t trackCount, const RepairRequest& request, RepairTally* tally,
                  ReportSink& report) {
    AudioRepair audio{request.waveLimitBytes, request.controls, report};
    for (uint32_t k = 0; k < trackCount; ++k) {
        ProgressStep step{Work::kRepairing, k + 1, trackCount, set.files[k].name, 0,
                          titleTable[request.titleRow].tracks[k].byteSize};
        if (request.progress != nullptr) request.progress->advance(step);
        repairTrack(set, k, request, audio, tally, report);
        step.done = step.total;
        if (request.progress != nullptr) request.progress->advance(step);
    }
}

}  // namespace

RepairOutcome runRepair(const RepairRequest& request, const SetListing& set, ReportSink& report) {
    uint32_t trackCount = summarizeTitle(request.titleRow).trackCount;
    char title[kMaxPath];
    titleForUser(titleOf(request.titleRow), title, sizeof title);
    appendReport(report, kRepairHeading,
                 set.folder.c_str(), title, trackCount);
    char cueName[kMaxPath];
    formatText(cueName, sizeof cueName, "%s.cue", title);

    RepairTally tally{{0, 0, false, false, cueName, {}}, 0, false};
    for (uint32_t k = 0; k < trackCount; ++k) {
        const TrackFile& file = set.files[k];
        tally.outcome.tracks.push_back(
            TrackRepair{file.name, file.size, titleTable[request.titleRow].tracks[k].byteSize, TrackAction::kNotReached, 0,
                        TrackFault::kNone});
    }
    tally.outcome.failures = checkSetBeforeRepair(set, request.titleRow, cueName, report);
    if (tally.outcome.failures > 0) {
        appendReport(report, kEmptyLine);
        reportSummary(&tally, trackCount, request, report);
        return tally.outcome;
    }

    repairTracks(set, trackCount, request, &tally, report);
    if (writeCueSheet(set, request.titleRow, cueName, report)) {
        appendReport(report, kActionWroteSheet, cueName);
    } else {
        ++tally.outcome.failures;
        appendReport(report, kEmptyLine);
    }
    // Success is only what the files on the disk show: every track and the
    // sheet are read back before it is claimed.
    if (tally.outcome.failures == 0) {
        uint32_t problems = checkRepairedSet(set, request.titleRow, cueName, report);
        tally.outcome.failures += problems;
        if (problems > 0) appendReport(report, kEmptyLine);
    }
    reportSummary(&tally, trackCount, request, report);
    return tally.outcome;
}
