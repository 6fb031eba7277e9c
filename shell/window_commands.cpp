#include "shell/window_commands.h"

#include <cstring>

#include "identify/set_identification.h"
#include "catalogue/title_table.h"
#include "core/limits.h"
#include "core/text_format.h"
#include "decode/compressed_tracks.h"
#include "identify/folder_identity.h"
#include "platform/text.h"
#include "report/export_texts.h"
#include "report/scan_report.h"
#include "scan/size_comparison.h"
#include "scan/track_scan.h"
#include "shell/settings.h"
#include "shell/window.h"
#include "work/device_export.h"
#include "work/set_work.h"

namespace {

const char kDialogTitle[] = "Browse for your ISO/WAV Track File Set. Select any file, ISO/WAV, then click Open.";
// Compressed tracks are chosen as any other track file: the scan decodes
// them for their sizes, the repair into their WAV files.
const char kFilter[] = "ISO/WAV Track Files\0*.iso;*.wav;*.mp3;*.ogg;*.flac\0";
const char kPathTooLong[] =
    "Error: The path of the file you chose is longer than %d characters, more than this program can open. "
    "Move the set into a folder with a shorter path and Browse again.\r\n";
const char kPathNameLost[] =
    "Error: The path '%s' holds characters that this system cannot pass to the program (each '?' stands for "
    "one), so the set cannot be opened. Rename the folder or the files with other letters and Browse again.\r\n";

const char kOtherTitleFits[] =
    "The files in this folder do not fit \"%s\", but they fit \"%s\".\r\n\r\nCheck them against \"%s\" instead?";

// The one title (or group of editions) that the files fit, when it is not
// the one chosen; -1 when none is, or several are.
int otherFittingTitle(SetListing* set, int row) {
    FolderIdentity identity{std::move(*set), SetIdentification{}};
    const SetListing& listing = identity.listing;
    identifySet(listing.files.get(), listing.count, appState.waveResizeLimitBytes, &identity.identification);
    int found = chosenRow(identity);
    *set = std::move(identity.listing);
    return found >= 0 && !sameTrackList(found, row) ? found : -1;
}

// The button a user goes on with after a scan: the dialog manager that would
// put the focus back is not this window's, and a disabled button loses it.
void focusNextStep(WindowHandle mainWindow, bool repairOn) {
    focusButton(mainWindow, repairOn ? Button::kRepair : Button::kBrowse);
}

}  // namespace

void PaneReport::write(const char* text) { appendPaneText(appState.reportPane, text); }

WindowRun::WindowRun(Progress* progress)
    : presenter_(Controls::kWindow, pane_, progress), context_{*appState.system, presenter_} {}

void showTitleSpecification(WindowHandle mainWindow) {
    // The list always reports a selection after a change; should it ever not,
    // the notification is ignored and the table is not read with that index.
    int row = selectedTitleIndex(mainWindow);
    if (row < 0 || row >= kTitleCount) return;
    enableButton(mainWindow, Button::kRepair, false);
    enableButton(mainWindow, Button::kExport, false);
    appState.selectedTitle = row;
    appState.reportShown = false;
    TextReport trackList;
    reportTitleTrackList(row, trackList);
    setPaneText(mainWindow, trackList.text().c_str());
    enableButton(mainWindow, Button::kBrowse, true);
}

ScanOutcome scanTrackFolder(WindowHandle mainWindow) {
    char folder[kMaxPath] = {};
    FileChoice choice = chooseTrackFile(mainWindow, kDialogTitle, folder, kFilter);
    return scanChosenFile(mainWindow, choice, folder);
}

ScanOutcome scanChosenFile(WindowHandle mainWindow, FileChoice choice, char* folder) {
    if (choice == FileChoice::kCancelled) return ScanOutcome::kCancelled;
    appState.reportShown = true;
    if (choice != FileChoice::kChosen) {
        appState.scanned = SetListing{};
        setPaneText(mainWindow, "");
        PaneReport report;
        if (choice == FileChoice::kTooLong) appendReport(report, kPathTooLong, kMaxPath - 1);
        if (choice == FileChoice::kNameLost) appendReport(report, kPathNameLost, folder);
        enableButton(mainWindow, Button::kRepair, false);
        enableButton(mainWindow, Button::kExport, false);
        focusNextStep(mainWindow, false);
        return ScanOutcome::kFailed;
    }
    if (char* separator = std::strrchr(folder, kPathSeparator)) separator[1] = '\0';
    appState.scanned = SetListing{};
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    PaneReport report;
    // Later file dialogs open where the last set was found.
    SystemResult moved = appState.system->setCurrentFolder(folder);
    if (!moved) {
        reportErrorCode(report, moved.code, "Error: Can't set current directory to '%s' : ", folder);
        enableButton(mainWindow, Button::kRepair, false);
        enableButton(mainWindow, Button::kExport, false);
        focusNextStep(mainWindow, false);
        return ScanOutcome::kFailed;
    }
    int row = appState.selectedTitle;
    WindowRun run;
    SetListing set = listTrackFiles(run.context(), folder, compressedTracks());
    ScanOutcome outcome = compareWithTitle(set, row);
    if (outcome == ScanOutcome::kSetUnfit) {
        // A warning with the files found replaces the pane at once.
        TextReport warning;
        reportScan(set, row, Controls::kWindow, warning);
        setPaneText(mainWindow, warning.text().c_str());
    } else {
        reportScan(set, row, Controls::kWindow, report);
    }
    bool fits = outcome == ScanOutcome::kSizesWrong || outcome == ScanOutcome::kSizesMatch;
    int other = outcome == ScanOutcome::kSetUnfit || outcome == ScanOutcome::kSizesWrong ? otherFittingTitle(&set, row)
                                                                                          : -1;
    if (other >= 0) {
        std::string chosenTitle = shownTitle(row), otherTitle = shownTitle(other);
        char question[kMessageBufferSize];
        formatText(question, sizeof question, kOtherTitleFits, chosenTitle.c_str(), otherTitle.c_str(),
                   otherTitle.c_str());
        if (askUser(mainWindow, question)) {
            // The title the user takes, as if chosen in the list, then the same folder again.
            selectTitle(mainWindow, other);
            showTitleSpecification(mainWindow);
            char again[kMaxPath];
            formatText(again, sizeof again, "%s", set.folder.c_str());
            return scanChosenFile(mainWindow, FileChoice::kChosen, again);
        }
    }
    if (fits) writeSetting("LastPath", set.folder.c_str());
    // Enabled in both cases: with no size error a repair still writes the CUE sheet.
    enableButton(mainWindow, Button::kRepair, fits);
    // A set at its sizes can be exported as it is.
    enableButton(mainWindow, Button::kExport, outcome == ScanOutcome::kSizesMatch);
    focusNextStep(mainWindow, fits);
    appState.scanned = std::move(set);
    return outcome;
}

uint32_t repairScannedSet(WindowHandle mainWindow, DataCuts cuts, Progress* progress) {
    appState.reportShown = true;
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    WindowRun run(progress);
    // The decoded tracks' WAV files take their places in the scanned set.
    SetListing& set = appState.scanned;
    SetResult result = repairSet(run.context(), appState.selectedTitle, &set,
                                 SetOptions{SetWork::kRepair, appState.waveResizeLimitBytes, cuts});
    uint32_t failures = result.findings.undecodable + result.findings.failures;
    if (failures > 0) return failures;
    if (result.reportedSuccess) openInTextEditor(mainWindow, result.sheetName.c_str(), set.folder.c_str());
    enableButton(mainWindow, Button::kRepair, false);
    enableButton(mainWindow, Button::kExport, true);
    return 0;
}

bool chooseExportTarget(WindowHandle mainWindow, ExportTarget* target) {
    target->device = appState.exportDevice;
    formatText(target->folder, sizeof target->folder, "%sExport", appState.scanned.folder.c_str());
    if (!chooseExport(mainWindow, &target->device, target->folder)) return false;
    appState.exportDevice = target->device;
    return true;
}

uint32_t exportScannedSet(WindowHandle mainWindow, const ExportTarget& target, Progress* progress) {
    appState.reportShown = true;
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    WindowRun run(progress);
    int row = appState.selectedTitle;
    // The files as they are now: a repair since the scan changed them.
    SetListing set = listTrackFiles(run.context(), appState.scanned.folder.c_str(), compressedTracks());
    std::vector<RedumpEntry> entries = builtInRedumpEntries(row);
    DeviceExportOutcome outcome =
        exportForDevice(run.context(), DeviceExportRequest{set, row, kDeviceLayouts[target.device], target.folder,
                                                           entries, ExistingFiles::kKept, ToolOutput::kKeptForErrors});
    if (outcome.refusal != ExportRefusal::kNone) return 1;
    PaneReport report;
    appendReport(report, kExportedTo, outcome.name.c_str(), outcome.place.c_str());
    return 0;
}

void reportFatalError(uint32_t code, const char* format, ...) {
    char buffer[kMessageBufferSize];
    va_list arguments;
    va_start(arguments, format);
    formatErrorText(buffer, code, format, arguments);
    va_end(arguments);
    showErrorBox(buffer);
}
