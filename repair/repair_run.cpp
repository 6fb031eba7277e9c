#include "repair/repair_run.h"

#include "catalogue/title_selection.h"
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
        reportError(report, "Error:\tCannot open for updating : ");
        return false;
    }
    bool done = false;
    if (!dataTrackMayChange(file, target, request.dataCuts, report)) {
        ++tally->outcome.refusedDataCuts;
    } else {
        done = resizeTrackFile(file, static_cast<int32_t>(target), report) == 1;
    }
    systemCalls->closeFile(file);
    return done;
}

void reportSummary(RepairTally* tally, uint32_t trackCount, const RepairRequest& request, ReportSink& report) {
    if (tally->outcome.failures > 0) {
        appendReport(report, "Failure:\t%u error(s) occured!!\r\n", tally->outcome.failures);
        if (tally->waveFormatError) {
            appendReport(report,
                         "Warning:\tA wave format error was detected meaning the wave file(s) themselves didn't\r\n"
                         "\tmeet the proper requirements to be usable or are invalid to begin with... You can\r\n"
                         "\ttry decoding them again, but this time, make sure they're decoded as 16-bit,\r\n"
                         "\t2-Channel stereo, 44,100 Hz audio files or you cannot continue. If they are too\r\n"
                         "\tbadly damaged or were encoded in anything other than the format I mentioned,\r\n"
                         "\tyou must obtain new copies from a better source that properly ripped them...\r\n");
        }
        return;
    }
    if (tally->unchanged == trackCount && !request.filesChangedBefore) {
        appendReport(report, "Your track files are already correctly sized. No changes were made.\r\n");
    } else {
        appendReport(report, "Success! Your repaired image is now ready for testing!\r\n");
        tally->outcome.reportedSuccess = true;
    }
}

void repairTracks(const SetListing& set, uint32_t trackCount, const RepairRequest& request, RepairTally* tally,
                  ReportSink& report) {
    const TitleRecord& record = titleTable[request.titleRow];
    AudioRepair audio{request.waveLimitBytes, request.controls, report};
    for (uint32_t k = 0; k < trackCount; ++k) {
        const TrackFile& file = set.files[k];
        const TrackSpec& track = record.tracks[k];
        appendReport(report, "File:\t%s\r\n", file.name);
        char grouped[kGroupedNumberSize];
        // A WAV file of CD audio at its size may still hold its audio behind
        // other chunks: it is written again like one of another size. Any
        // other file of the right size is left as it is.
        bool otherLayout = file.size == track.byteSize && track.isAudio != 0 &&
                           inspectWaveTrack(set.folder, file.name, nullptr) == WaveForm::kOtherLayout;
        if (file.size == track.byteSize && !otherLayout) {
            formatGrouped(track.byteSize, grouped);
            appendReport(report, "Action:\tNone, the file size is correct (%s bytes).\r\n\r\n", grouped);
            ++tally->unchanged;
            continue;
        }
        bool reduce = file.size > track.byteSize;
        uint64_t difference = reduce ? file.size - track.byteSize : track.byteSize - file.size;
        tally->outcome.changedFiles = true;
        bool done = track.isAudio != 0
                        ? repairAudioTrack(set.folder, file.name, track.byteSize, audio, &tally->waveFormatError)
                        : repairDataTrack(set, k, track.byteSize, request, tally, report);
        if (done && difference == 0) {
            formatGrouped(track.byteSize, grouped);
            appendReport(report, "Action:\tThe file size is correct again (%s bytes).\r\n\r\n", grouped);
        } else if (done) {
            formatGrouped(difference, grouped);
            appendReport(report,
                         reduce ? "Action:\tReduced the file size by %s bytes.\r\n\r\n"
                                : "Action:\tEnlarged the file size by %s bytes.\r\n\r\n",
                         grouped);
        } else {
            ++tally->outcome.failures;
            appendReport(report, "\r\n");
        }
    }
}

}  // namespace

RepairOutcome runRepair(const RepairRequest& request, const SetListing& set, ReportSink& report) {
    uint32_t trackCount = summarizeTitle(request.titleRow).trackCount;
    char title[kMaxPath];
    titleForUser(titleOf(request.titleRow), title, sizeof title);
    appendReport(report, "Working Folder:\t%s\r\nGame Title:\t%s\r\nTracks to Repair:\t%u\r\n\r\n",
                 set.folder.c_str(), title, trackCount);
    char cueName[kMaxPath];
    formatText(cueName, sizeof cueName, "%s.cue", title);

    RepairTally tally{{0, 0, false, false, cueName}, 0, false};
    tally.outcome.failures = checkSetBeforeRepair(set, request.titleRow, cueName, report);
    if (tally.outcome.failures > 0) {
        appendReport(report, "\r\n");
        reportSummary(&tally, trackCount, request, report);
        return tally.outcome;
    }

    repairTracks(set, trackCount, request, &tally, report);
    if (writeCueSheet(set, request.titleRow, cueName, report)) {
        appendReport(report, "Action:\tWrote CUE file \"%s\" to disk.\r\n\r\n", cueName);
    } else {
        ++tally.outcome.failures;
        appendReport(report, "\r\n");
    }
    // Success is only what the files on the disk show: every track and the
    // sheet are read back before it is claimed.
    if (tally.outcome.failures == 0) {
        uint32_t problems = checkRepairedSet(set, request.titleRow, cueName, report);
        tally.outcome.failures += problems;
        if (problems > 0) appendReport(report, "\r\n");
    }
    reportSummary(&tally, trackCount, request, report);
    return tally.outcome;
}
