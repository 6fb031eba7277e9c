#include "repair/repair_run.h"

#include "catalogue/title_table.h"
#include "platform/text.h"
#include "platform/window.h"
#include "repair/cue_sheet.h"
#include "repair/track_resize.h"
#include "repair/wave_header.h"
#include "report/grouped_number.h"
#include "report/report_log.h"
#include "resources/resource.h"

namespace {

struct RepairTally {
    uint32_t failures;
    uint32_t unchanged;
    bool waveFormatError;
};

void reportAbortedWaveResize(uint32_t difference) {
    char limit[kGroupedNumberSize], grouped[kGroupedNumberSize];
    formatGrouped(appState.waveResizeLimitBytes, limit);
    formatGrouped(difference, grouped);
    uint32_t seconds = difference / kBytesPerSecond + 1;
    appendReport("Action:\tNone, resizing was aborted. The wave's file size has exceeded the maximum\r\n\tallowed "
                 "resizing limit of %s bytes. It needs resizing by %s bytes\r\n\twhich is ~%u seconds worth of "
                 "actual audio sound. But, if you really want to\r\n\tbypass the default limit at your own risk, "
                 "open Trackmend.ini and change the\r\n\t\"WaveResizeLimitInSeconds\" variable to %u or more. Then "
                 "restart the program\r\n\tand try again. HOWEVER, fair warning, if you need more than 3 seconds "
                 "worth\r\n\tof audio resizing which is the default, the wave is probably too damaged and\r\n\tyou "
                 "should consider getting another one from a better source...\r\n",
                 limit, grouped, seconds, seconds);
}

// Returns whether the track's file now has its table size.
bool repairTrack(const TrackFile& file, const TrackSpec& track, uint32_t difference, RepairTally* tally) {
    int32_t target = static_cast<int32_t>(track.byteSize);
    if (track.isAudio == 0) return resizeTrackFile(file.name, target) == 1;
    int verified = verifyWaveHeader(file.name);
    if (verified == -1) tally->waveFormatError = true;
    if (verified != 1) return false;
    if (difference > appState.waveResizeLimitBytes) {
        reportAbortedWaveResize(difference);
        return false;
    }
    return resizeWaveFile(file.name, target) == 1;
}

void reportSummary(WindowHandle mainWindow, const RepairTally& tally, const char* cueName) {
    if (tally.failures > 0) {
        appendReport("Failure:\t%u error(s) occured!!\r\n", tally.failures);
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
    if (tally.unchanged == appState.expectedTrackCount) {
        appendReport("Your track files are already correctly sized. No changes were made.\r\n");
    } else {
        appendReport("Success! Your repaired image is now ready for testing!\r\n");
        openInTextEditor(mainWindow, cueName, appState.workingFolder);
    }
    enableButton(mainWindow, IDC_REPAIR, false);
}

}  // namespace

uint32_t runRepair(WindowHandle mainWindow) {
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    const TitleRecord& record = titleTable[appState.selectedTitle];
    char title[kMaxPath];
    titleForUser(record.title, title, sizeof title);
    appendReport("Working Folder:\t%s\r\nGame Title:\t%s\r\nTracks to Repair:\t%u\r\n\r\n", appState.workingFolder,
                 title, appState.expectedTrackCount);

    RepairTally tally{0, 0, false};
    for (uint32_t k = 0; k < appState.expectedTrackCount; ++k) {
        const TrackFile& file = appState.trackFiles[k];
        const TrackSpec& track = record.tracks[k];
        appendReport("File:\t%s\r\n", file.name);
        char grouped[kGroupedNumberSize];
        if (file.size == track.byteSize) {
            formatGrouped(track.byteSize, grouped);
            appendReport("Action:\tNone, the file size is correct (%s bytes).\r\n\r\n", grouped);
            ++tally.unchanged;
            continue;
        }
        bool reduce = file.size > track.byteSize;
        uint32_t difference = reduce ? file.size - track.byteSize : track.byteSize - file.size;
        if (repairTrack(file, track, difference, &tally)) {
            formatGrouped(difference, grouped);
            appendReport(reduce ? "Action:\tReduced the file size by %s bytes.\r\n\r\n"
                                : "Action:\tEnlarged the file size by %s bytes.\r\n\r\n",
                         grouped);
        } else {
            ++tally.failures;
            appendReport("\r\n");
        }
    }

    char cueName[kMaxPath];
    formatText(cueName, sizeof cueName, "%s.cue", title);
    if (writeCueSheet(cueName)) {
        appendReport("Action:\tWrote CUE file \"%s\" to disk.\r\n\r\n", cueName);
    } else {
        ++tally.failures;
        appendReport("\r\n");
    }
    reportSummary(mainWindow, tally, cueName);
    return tally.failures;
}
