#include "scan/size_comparison.h"

#include "catalogue/title_table.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/window.h"
#include "report/grouped_number.h"
#include "report/report_log.h"

namespace {

const char kFoundListHeading[] =
    "\r\n     -------------------------- Track Files Found List --------------------------\r\n";

// Room kept at the end of the report buffer for the line that says how many
// names did not fit.
constexpr uint32_t kOmissionLineRoom = 64;

// The warning is followed by one line per file for as long as whole lines fit.
void showWarningWithFileList(WindowHandle mainWindow, uint32_t used) {
    char* text = appState.reportBuffer;
    uint32_t listed = 0;
    while (listed < appState.foundCount &&
           appendPiece(text, kReportBufferSize - kOmissionLineRoom, &used, "%s\r\n",
                       appState.trackFiles[listed].name)) {
        ++listed;
    }
    if (listed < appState.foundCount) {
        appendPiece(text, kReportBufferSize, &used, "... and %u more track file(s) not listed here.\r\n",
                    appState.foundCount - listed);
    }
    setPaneText(mainWindow, text);
    enableButton(mainWindow, Button::kRepair, false);
}

void showUnequalLengthWarning(WindowHandle mainWindow, const char* title) {
    uint32_t used = 0;
    appendPiece(appState.reportBuffer, kReportBufferSize - kOmissionLineRoom, &used,
                "Warning: One or more track files were found in the folder you selected that vary in file "
                "name\r\nlength! You must correctly rename all files before proceeding! They MUST be renamed "
                "to be\r\nin sequential order and of the same length, for example, Track-01.wav, Track-02.iso,"
                "\r\nTrack-03.wav ... Track-32.iso, etc. Sorting determines track order, so it must be correct!"
                "\r\n\r\nWorking Folder:\t%s\r\nGame Title:\t%s\r\nTotal Track Files Found:\t%u\r\n%s",
                appState.workingFolder, title, appState.foundCount, kFoundListHeading);
    showWarningWithFileList(mainWindow, used);
}

void showCountWarning(WindowHandle mainWindow, const char* title) {
    uint32_t used = 0;
    appendPiece(appState.reportBuffer, kReportBufferSize - kOmissionLineRoom, &used,
                "Warning: %s track files were found in the folder you selected than correspond to the\r\n"
                "actual game title selection. Cannot continue. Try another game title selection and/or\r\n"
                "check the files in the folder you selected.\r\n\r\nWorking Folder:\t%s\r\nGame Title:\t%s\r\n"
                "Total Track Files Expected:\t%u\r\nTotal Track Files Found:\t%u\r\n%s",
                appState.foundCount > appState.expectedTrackCount ? "More" : "Less", appState.workingFolder,
                title, appState.expectedTrackCount, appState.foundCount, kFoundListHeading);
    showWarningWithFileList(mainWindow, used);
}

// Returns the number of files whose size differs from their track's.
uint32_t compareEachFile() {
    const TitleRecord& record = titleTable[appState.selectedTitle];
    uint32_t errors = 0;
    char current[kGroupedNumberSize], verified[kGroupedNumberSize], difference[kGroupedNumberSize];
    for (uint32_t i = 0; i < appState.foundCount; ++i) {
        uint64_t cur = appState.trackFiles[i].size;
        uint64_t ver = record.tracks[i].byteSize;
        formatGrouped(cur, current);
        formatGrouped(ver, verified);
        appendReport("File:\t\t%s\r\nCurrent Size:\t%s bytes\r\nVerified Size:\t%s bytes\r\n",
                     appState.trackFiles[i].name, current, verified);
        if (cur == ver) {
            appendReport("Size Match:\tOK\r\n\r\n");
            continue;
        }
        formatGrouped(cur < ver ? ver - cur : cur - ver, difference);
        appendReport("Size Error:\tYour Track File is %s bytes %s than the original!\r\n\r\n", difference,
                     cur < ver ? "smaller" : "larger");
        ++errors;
    }
    return errors;
}

}  // namespace

ScanOutcome reportSizeComparison(WindowHandle mainWindow, bool lengthMismatch, Controls controls) {
    char title[kMaxPath];
    titleForUser(titleOf(appState.selectedTitle), title, sizeof title);
    if (lengthMismatch) {
        showUnequalLengthWarning(mainWindow, title);
        return ScanOutcome::kSetUnfit;
    }
    if (appState.foundCount != appState.expectedTrackCount) {
        showCountWarning(mainWindow, title);
        return ScanOutcome::kSetUnfit;
    }

    writeSetting("LastPath", appState.workingFolder);
    appendReport("Working Folder: %s\r\n\r\n", appState.workingFolder);
    uint32_t errors = compareEachFile();
    char computed[kGroupedNumberSize], verified[kGroupedNumberSize];
    formatGrouped(appState.foundTotalSize, computed);
    formatGrouped(appState.expectedTotalSize, verified);
    appendReport("Total Track Files Analyzed:\t%u\r\nTotal Image Size Computed:\t%s bytes\r\n"
                 "Total Verified Image Size:\t%s bytes\r\n",
                 appState.foundCount, computed, verified);
    if (errors > 0 && controls == Controls::kWindow) {
        appendReport("Total Size Errors Detected:\t%u (Use Repair!!)\r\n\r\nYour image is unstable and needs "
                     "repairing! Clicking the Repair button would now begin\r\nthe salvaging process. But before "
                     "that, be sure the track files are listed in the order you\r\nintended and/or believe to be "
                     "correct. If not, simply rename them using a strict naming\r\nconvention such as "
                     "Track-01.wav, Track-02.iso, etc. then restart this program. Good luck!\r\n",
                     errors);
    } else if (errors > 0) {
        appendReport("Total Size Errors Detected:\t%u (Use Repair!!)\r\n\r\nYour image is unstable and needs "
                     "repairing! 'trackmend repair' with the same title and\r\nfolder begins the salvaging process. "
                     "But before that, be sure the track files are listed\r\nin the order you intended and/or believe "
                     "to be correct. If not, simply rename them using a\r\nstrict naming convention such as "
                     "Track-01.wav, Track-02.iso, etc. then check again. Good luck!\r\n",
                     errors);
    } else {
        appendReport("\r\nNo size-mismatch errors were detected. Your image's TOC is already valid...\r\n");
    }
    // Enabled in both cases: with no size error a repair still writes the CUE sheet.
    enableButton(mainWindow, Button::kRepair, true);
    return errors > 0 ? ScanOutcome::kSizesWrong : ScanOutcome::kSizesMatch;
}
