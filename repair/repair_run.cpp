#include "repair/repair_run.h"

#include "catalogue/title_table.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "platform/window.h"
#include "repair/audio_track_repair.h"
#include "repair/cue_sheet.h"
#include "repair/data_track_check.h"
#include "repair/repaired_set_check.h"
#include "repair/set_preflight.h"
#include "repair/track_resize.h"
#include "repair/wave_track_check.h"
#include "report/grouped_number.h"
#include "report/report_log.h"

namespace {

struct RepairTally {
    RepairOutcome outcome;
    uint32_t unchanged;
    bool waveFormatError;
};

// One open for the check and the change: nothing can come between them.
bool repairDataTrack(const TrackFile& track, uint32_t target, const RepairRequest& request, RepairTally* tally) {
    FileHandle file = systemCalls->openForUpdating(track.name);
    if (file == kNoFile) {
        reportError("Error:\tCannot open for updating : ");
        return false;
    }
    bool done = false;
    if (!dataTrackMayChange(file, target, request.allowDataLoss)) {
        ++tally->outcome.refusedDataCuts;
    } else {
        done = resizeTrackFile(file, static_cast<int32_t>(target)) == 1;
    }
    systemCalls->closeFile(file);
    return done;
}

void reportSummary(WindowHandle mainWindow, const RepairTally& tally, const char* cueName,
                   const RepairRequest& request) {
    if (tally.outcome.failures > 0) {
        appendReport("Failure:\t%u error(s) occured!!\r\n", tally.outcome.failures);
        if (tally.waveFormatError) {
            appendReport("Warning:\tA wave format error was detected meaning the wave file(s) themselves didn't\r\n"
                         "\tmeet the proper requirements to be usable or are invalid to begin with... You can\r\n"
                         "\ttry decoding them again, but this time, make sure they're decoded as 16-bit,\r\n"
                         "\t2-Channel stereo, 44,100 Hz audio files or you cannot continue. If they are too\r\n"
                         "\tbadly damaged or were encoded in anything other than the format I mentioned,\r\n"
                         "\tyou must obtain new copies from a better source that properly ripped them...\r\n");
        }
        return;
    }
    if (tally.unchanged == appState.expectedTrackCount && !request.filesChangedBefore) {
        appendReport("Your track files are already correctly sized. No changes were made.\r\n");
    } else {
        appendReport("Success! Your repaired image is now ready for testing!\r\n");
        openInTextEditor(mainWindow, cueName, request.folder);
    }
    enableButton(mainWindow, Button::kRepair, false);
}

void repairTracks(const TitleRecord& record, const RepairRequest& request, RepairTally* tally) {
    for (uint32_t k = 0; k < appState.expectedTrackCount; ++k) {
        const TrackFile& file = appState.trackFiles[k];
        const TrackSpec& track = record.tracks[k];
        appendReport("File:\t%s\r\n", file.name);
        char grouped[kGroupedNumberSize];
        // A WAV file of CD audio at its size may still hold its audio behind
        // other chunks: it is written again like one of another size. Any
        // other file of the right size is left as it is.
        bool otherLayout = file.size == track.byteSize && track.isAudio != 0 &&
                           inspectWaveTrack(file.name, WaveProblems::kUnreported) == WaveForm::kOtherLayout;
        if (file.size == track.byteSize && !otherLayout) {
            formatGrouped(track.byteSize, grouped);
            appendReport("Action:\tNone, the file size is correct (%s bytes).\r\n\r\n", grouped);
            ++tally->unchanged;
            continue;
        }
        bool reduce = file.size > track.byteSize;
        uint64_t difference = reduce ? file.size - track.byteSize : track.byteSize - file.size;
        tally->outcome.changedFiles = true;
        bool done = track.isAudio != 0 ? repairAudioTrack(file.name, track.byteSize, request.waveLimitBytes,
                                                          &tally->waveFormatError, request.controls)
                                       : repairDataTrack(file, track.byteSize, request, tally);
        if (done && difference == 0) {
            formatGrouped(track.byteSize, grouped);
            appendReport("Action:\tThe file size is correct again (%s bytes).\r\n\r\n", grouped);
        } else if (done) {
            formatGrouped(difference, grouped);
            appendReport(reduce ? "Action:\tReduced the file size by %s bytes.\r\n\r\n"
                                : "Action:\tEnlarged the file size by %s bytes.\r\n\r\n",
                         grouped);
        } else {
            ++tally->outcome.failures;
            appendReport("\r\n");
        }
    }
}

}  // namespace

RepairOutcome runRepair(WindowHandle mainWindow, const RepairRequest& request) {
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    const TitleRecord& record = titleTable[request.titleRow];
    char title[kMaxPath];
    titleForUser(titleOf(request.titleRow), title, sizeof title);
    appendReport("Working Folder:\t%s\r\nGame Title:\t%s\r\nTracks to Repair:\t%u\r\n\r\n", request.folder, title,
                 appState.expectedTrackCount);
    char cueName[kMaxPath];
    formatText(cueName, sizeof cueName, "%s.cue", title);

    RepairTally tally{{0, 0, false}, 0, false};
    // A file dialog may have left another folder current since the scan; the
    // set is the one the scan recorded and reported.
    if (!systemCalls->setCurrentFolder(request.folder)) {
        reportError("Error: Can't set current directory to '%s' : ", request.folder);
        tally.outcome.failures = 1;
    } else {
        tally.outcome.failures = checkSetBeforeRepair(cueName);
    }
    if (tally.outcome.failures > 0) {
        appendReport("\r\n");
        reportSummary(mainWindow, tally, cueName, request);
        return tally.outcome;
    }

    repairTracks(record, request, &tally);
    if (writeCueSheet(cueName)) {
        appendReport("Action:\tWrote CUE file \"%s\" to disk.\r\n\r\n", cueName);
    } else {
        ++tally.outcome.failures;
        appendReport("\r\n");
    }
    // Success is only what the files on the disk show: every track and the
    // sheet are read back before it is claimed.
    if (tally.outcome.failures == 0) {
        uint32_t problems = checkRepairedSet(cueName);
        tally.outcome.failures += problems;
        if (problems > 0) appendReport("\r\n");
    }
    reportSummary(mainWindow, tally, cueName, request);
    return tally.outcome;
}
