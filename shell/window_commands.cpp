#include "shell/window_commands.h"

#include <cstdint>
#include <cstring>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/limits.h"
#include "core/text_format.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "report/collection_words.h"
#include "report/export_texts.h"
#include "report/grouped_number.h"
#include "report/scan_report.h"
#include "shell/settings.h"
#include "shell/window.h"
#include "work/device_export.h"
#include "work/library_run.h"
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

const char kRepairPathTooLong[] =
    "Error: A repair would write '%s', a path longer than %d characters, more than this program can write. "
    "Move the set into a folder with a shorter path and Browse again.\r\n";

const char kReportLostQuestion[] = "Show another title? The report in the window will be lost.";
const char kChooseTheTitle[] =
    "Error: No one title fits the files in '%s'. Choose the set's title in the list, then Browse for it.\r\n";

const char kReplaceQuestion[] = "'%s' and the export's other files are there already. Replace them?";

const char kRepairAnywayQuestion[] =
    "'%s' needs %s bytes of audio (about %u seconds) added or cut, more than the limit of %s bytes. A wave that "
    "far off is probably too damaged, and another from a better source is safer.\r\n\r\nRepair anyway?";

const char kOtherTitleFits[] =
    "The files in this folder do not fit \"%s\", but they fit \"%s\".\r\n\r\nCheck them against \"%s\" instead?";

const char kBusy[] =
    "Another run is working on the set in '%s': nothing was changed. Repair it again once that run has ended.\r\n";

// An opening's events kept to be shown later, and how many came before its
// scan's report; its progress heard at once.
class OpeningEvents : public Events {
public:
    OpeningEvents(ScannedFolder& scanned, Progress* progress) : scanned_(scanned), progress_(progress) {}
    void tell(const Event& event) override { scanned_.told.tell(event); }
    void scanned(const SetListing&, int) override { scanned_.toldBeforeScan = scanned_.told.events().size(); }
    void advance(const ProgressStep& step) override {
        if (progress_ != nullptr) progress_->advance(step);
    }

private:
    ScannedFolder& scanned_;
    Progress* progress_;
};

// The button a user goes on with after a scan: the dialog manager that would
// put the focus back is not this window's, and a disabled button loses it.
void focusNextStep(WindowHandle mainWindow, bool repairOn) {
    focusButton(mainWindow, repairOn ? Button::kRepair : Button::kBrowse);
}

// The events an opening told from first to last, in the window's words.
void tellAgain(const ScannedFolder& scanned, size_t first, size_t last, Events& events) {
    const std::vector<Event>& told = scanned.told.events();
    for (size_t k = first; k < last && k < told.size(); ++k) events.tell(told[k]);
}

}  // namespace

void PaneReport::write(const char* text) { appendPaneText(appState.reportPane, text); }

WindowRun::WindowRun(WorkWatch watch)
    : presenter_(Controls::kWindow, pane_, watch.progress), context_{*appState.system, presenter_, watch.stop} {}

void showTitleSpecification(WindowHandle mainWindow) {
    // The list always reports a selection after a change; should it ever not,
    // the notification is ignored and the table is not read with that index.
    int row = selectedTitleIndex(mainWindow);
    if (row < 0 || row >= kTitleCount) return;
    // A report is lost only when the user says so; otherwise the list shows
    // the title the report is about again.
    if (appState.reportShown && row != appState.selectedTitle && !askUser(mainWindow, kReportLostQuestion)) {
        selectTitle(mainWindow, appState.selectedTitle);
        return;
    }
    enableButton(mainWindow, Button::kRepair, false);
    enableButton(mainWindow, Button::kExport, false);
    appState.libraryRoot.clear();
    appState.selectedTitle = row;
    appState.reportShown = false;
    TextReport trackList;
    reportTitleTrackList(row, trackList);
    setPaneText(mainWindow, trackList.text().c_str());
    enableButton(mainWindow, Button::kBrowse, true);
}

FileChoice chooseTrackFolder(WindowHandle mainWindow, char* folder) {
    // The dialog opens where the last set was found, whatever its own history says.
    if (readSetting("LastPath", folder, kMaxPath) == 0) folder[0] = '\0';
    return chooseTrackFile(mainWindow, kDialogTitle, folder, kFilter);
}

std::optional<SetStatus> scanTrackFolder(WindowHandle mainWindow) {
    char folder[kMaxPath] = {};
    return scanChosenFile(mainWindow, chooseTrackFolder(mainWindow, folder), folder);
}

std::optional<SetStatus> scanChosenFile(WindowHandle mainWindow, FileChoice choice, char* folder) {
    if (!beginScan(mainWindow, choice, folder)) return std::nullopt;
    return finishScan(mainWindow,
                      openScannedFolder(folder, appState.selectedTitle, appState.waveResizeLimitBytes));
}

bool beginScan(WindowHandle mainWindow, FileChoice choice, char* folder) {
    if (choice == FileChoice::kCancelled) return false;
    appState.reportShown = true;
    appState.scanned = OpenedSet{};
    appState.libraryRoot.clear();
    setPaneText(mainWindow, "");
    if (choice != FileChoice::kChosen) {
        PaneReport report;
        if (choice == FileChoice::kTooLong) appendReport(report, kPathTooLong, kMaxPath - 1);
        if (choice == FileChoice::kNameLost) appendReport(report, kPathNameLost, folder);
        enableButton(mainWindow, Button::kRepair, false);
        enableButton(mainWindow, Button::kExport, false);
        focusNextStep(mainWindow, false);
        return false;
    }
    if (char* separator = std::strrchr(folder, kPathSeparator)) separator[1] = '\0';
    repaintNow(mainWindow);
    // Later file dialogs open where the last set was found.
    SystemResult moved = appState.system->setCurrentFolder(folder);
    if (!moved) {
        PaneReport report;
        reportErrorCode(report, moved.code, "Error: Can't set current directory to '%s' : ", folder);
        enableButton(mainWindow, Button::kRepair, false);
        enableButton(mainWindow, Button::kExport, false);
        focusNextStep(mainWindow, false);
        return false;
    }
    return true;
}

ScannedFolder openScannedFolder(const char* folder, int row, uint32_t limitBytes, WorkWatch watch) {
    ScannedFolder scanned;
    OpeningEvents events(scanned, watch.progress);
    scanned.set = openSet(RunContext{*appState.system, events, watch.stop},
                          SetRequest{folder, row, limitBytes, SetUse::kCheck});
    // A folder of set folders is a library, which Export for... takes whole.
    if (scanned.set.listing().error == ListingError::kNoTrackFiles) {
        scanned.librarySets = countLibrarySets(*appState.system, folder);
    }
    return scanned;
}

std::optional<SetStatus> finishScan(WindowHandle mainWindow, ScannedFolder scanned) {
    OpenedSet& opened = scanned.set;
    const SetListing& set = opened.listing();
    if (scanned.librarySets > 0) {
        PaneReport report;
        appendReport(report, kLibraryFound, set.folder.c_str(), scanned.librarySets);
        appState.libraryRoot = set.folder;
        enableButton(mainWindow, Button::kRepair, false);
        enableButton(mainWindow, Button::kExport, true);
        focusButton(mainWindow, Button::kExport);
        appState.scanned = OpenedSet{};
        return std::nullopt;
    }
    // Files dropped before a title was chosen: the title they fit, as if
    // chosen in the list, or why the user must choose. A scan the user
    // stopped says only that.
    if (appState.selectedTitle < 0 && set.error != ListingError::kStopped) {
        if (opened.row < 0) {
            PaneReport report;
            appendReport(report, kChooseTheTitle, set.folder.c_str());
            enableButton(mainWindow, Button::kRepair, false);
            enableButton(mainWindow, Button::kExport, false);
            SetStatus status = opened.check.status;
            appState.scanned = OpenedSet{};
            return status;
        }
        selectTitle(mainWindow, opened.row);
        appState.reportShown = false;
        showTitleSpecification(mainWindow);
        appState.reportShown = true;
        setPaneText(mainWindow, "");
    }
    int row = appState.selectedTitle;
    WindowRun run;
    SetStatus status = opened.check.status;
    // What the opening found on its way (a WAV file that holds no CD audio),
    // then the scan's report, then its warnings (a WAV file in another
    // layout).
    tellAgain(scanned, 0, scanned.toldBeforeScan, run.context().events);
    bool unfit = set.error == ListingError::kNone && status == SetStatus::kUnfit;
    if (unfit) {
        // A warning with the files found replaces the pane at once.
        TextReport warning;
        reportScan(set, row, Controls::kWindow, warning);
        setPaneText(mainWindow, warning.text().c_str());
    } else {
        PaneReport report;
        reportScan(set, row, Controls::kWindow, report);
        tellAgain(scanned, scanned.toldBeforeScan, scanned.told.events().size(), run.context().events);
        if (!opened.repairPathTooLong.empty()) {
            appendReport(report, kRepairPathTooLong, opened.repairPathTooLong.c_str(), kMaxPath - 1);
        }
    }
    if (opened.otherRow >= 0) {
        std::string chosenTitle = shownTitle(row), otherTitle = shownTitle(opened.otherRow);
        char question[kMessageBufferSize];
        formatText(question, sizeof question, kOtherTitleFits, chosenTitle.c_str(), otherTitle.c_str(),
                   otherTitle.c_str());
        if (askUser(mainWindow, question)) {
            // The title the user takes, as if chosen in the list, then the
            // same files again: the listing does not depend on the title.
            int other = opened.otherRow;
            selectTitle(mainWindow, other);
            appState.reportShown = false;
            showTitleSpecification(mainWindow);
            appState.reportShown = true;
            setPaneText(mainWindow, "");
            ScannedFolder again;
            again.set = std::move(opened);
            OpeningEvents events(again, nullptr);
            checkAgainst(RunContext{*appState.system, events}, &again.set, other);
            return finishScan(mainWindow, std::move(again));
        }
    }
    // A repair can work on a set whose files are its title's tracks,
    // whatever their sizes, forms or compression; with every size right it
    // still writes the CUE sheet.
    bool fits = isRepairable(status) && opened.repairPathTooLong.empty();
    if (fits) writeSetting("LastPath", set.folder.c_str());
    enableButton(mainWindow, Button::kRepair, fits);
    // A set exact as it is can be exported; compressed tracks, or WAV files
    // in another layout, need the repair first.
    enableButton(mainWindow, Button::kExport, status == SetStatus::kExact && opened.repairPathTooLong.empty());
    focusNextStep(mainWindow, fits);
    appState.scanned = std::move(opened);
    return status;
}

uint32_t repairScannedSet(WindowHandle mainWindow, DataCuts cuts, WorkWatch watch) {
    // A change beyond the limit is the user's to allow, this once: the
    // setting stays as it is.
    OpenedSet& opened = appState.scanned;
    uint32_t limit = appState.waveResizeLimitBytes;
    if (opened.farthestBeyondLimit >= 0) {
        uint64_t change = opened.farthestChange;
        char question[kMessageBufferSize];
        formatText(question, sizeof question, kRepairAnywayQuestion,
                   opened.listing().files[opened.farthestBeyondLimit].name, Grouped(change).text,
                   static_cast<uint32_t>(secondsOfAudio(change)) + 1, Grouped(limit).text);
        if (askUser(mainWindow, question)) limit = UINT32_MAX;
    }
    appState.reportShown = true;
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    WindowRun run(watch);
    // The decoded tracks' WAV files take their places in the scanned set.
    SetResult result = repairOpenedSet(run.context(), &opened, SetOptions{SetWork::kRepair, limit, cuts});
    if (result.status == SetStatus::kBusy) {
        PaneReport report;
        appendReport(report, kBusy, opened.listing().folder.c_str());
        return 1;
    }
    uint32_t failures = result.findings.undecodable + result.findings.failures + (result.findings.stopped ? 1 : 0);
    if (failures > 0) return failures;
    if (result.reportedSuccess) openInTextEditor(mainWindow, result.sheetName.c_str(), opened.listing().folder.c_str());
    enableButton(mainWindow, Button::kRepair, false);
    enableButton(mainWindow, Button::kExport, true);
    return 0;
}

bool chooseExportTarget(WindowHandle mainWindow, ExportTarget* target) {
    // The device and the folder of the last export, as the settings keep
    // them; the first time, the first device and a folder inside the set's.
    char device[kMaxPath];
    const DeviceLayout* last = readSetting("ExportDevice", device, sizeof device) > 0 ? deviceLayoutNamed(device) : nullptr;
    target->device = last != nullptr ? static_cast<int>(last - kDeviceLayouts) : 0;
    if (readSetting("ExportFolder", target->folder, sizeof target->folder) == 0) {
        const std::string& scanned =
            appState.libraryRoot.empty() ? appState.scanned.listing().folder : appState.libraryRoot;
        formatText(target->folder, sizeof target->folder, "%sExport", scanned.c_str());
    }
    if (!chooseExport(mainWindow, &target->device, target->folder)) return false;
    writeSetting("ExportDevice", kDeviceLayouts[target->device].name);
    writeSetting("ExportFolder", target->folder);
    return true;
}

namespace {

// Each set of a library's export as it is done, in the pane, and the counts
// for the summary.
class LibraryPane : public LibraryListener {
public:
    void setDone(const LibrarySet& set) override {
        ++sets;
        const CollectedAs as = set.exported.as;
        exported += set.exportTried && as == CollectedAs::kExported ? 1 : 0;
        before += set.exportTried && as == CollectedAs::kAlreadyThere ? 1 : 0;
        failed += !set.stopped && set.exportTried && (as == CollectedAs::kFailed || as == CollectedAs::kRecordUnwritable);
        stopped = stopped || set.stopped;
        std::string title = set.row >= 0 ? shownTitle(set.row) : "-";
        appendReport(pane_, kLibrarySetLine, set.folder.c_str(), title.c_str(), collectedSetWords(set).c_str());
    }

    uint32_t sets = 0, exported = 0, before = 0, failed = 0;
    bool stopped = false;

private:
    PaneReport pane_;
};

// Export for... on a library: each set as export --library takes it, two at
// a time and put in place in batches, each set's result in the pane as it
// is done; the bar follows the sets' tracks, the status line which set of
// how many.
uint32_t exportScannedLibrary(const ExportTarget& target, WorkWatch watch) {
    const DeviceLayout& device = kDeviceLayouts[target.device];
    std::string out = asFolderPath(target.folder), root = appState.libraryRoot;
    PaneReport pane;
    appendReport(pane, kLibraryExportHeading, root.c_str(), device.name, out.c_str());
    LibraryJob job;
    job.root = root;
    job.work = LibraryWork::kExport;
    job.limitBytes = appState.waveResizeLimitBytes;
    job.device = &device;
    job.target = out;
    job.countFirst = true;
    job.trackProgress = true;
    ReportPresenter presenter(Controls::kWindow, pane, watch.progress);
    LibraryPane sets;
    LibraryOutcome outcome = runLibrary(RunContext{*appState.system, presenter, watch.stop}, job, sets);
    if (outcome.recordUnusable) {
        std::string path = out + ExportRecord::kFileName;
        if (outcome.recordError != 0) {
            reportErrorCode(pane, outcome.recordError, kLibraryRecordUnreadableBecause, path.c_str());
        } else {
            appendReport(pane, kLibraryRecordUnreadable, path.c_str());
        }
        return 1;
    }
    appendReport(pane, kLibrarySummary, sets.sets, sets.exported, sets.before,
                 sets.sets - sets.exported - sets.before - sets.failed, sets.failed);
    if (outcome.stopped || sets.stopped) appendReport(pane, kLibraryStopped);
    return sets.failed;
}

}  // namespace

uint32_t exportScannedSet(WindowHandle mainWindow, const ExportTarget& target, WorkWatch watch) {
    appState.reportShown = true;
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    if (!appState.libraryRoot.empty()) return exportScannedLibrary(target, watch);
    WindowRun run(watch);
    int row = appState.selectedTitle;
    // The files as they are now: a repair since the scan changed them.
    UnheardEvents unheard;
    OpenedSet set = openSet(RunContext{*appState.system, unheard},
                            SetRequest{appState.scanned.listing().folder, row, appState.waveResizeLimitBytes});
    std::vector<RedumpEntry> entries = builtInRedumpEntries(row);
    DeviceExportRequest request{set.listing(), row, kDeviceLayouts[target.device], target.folder,
                                entries, ExistingFiles::kAsked, ToolOutput::kKeptForErrors};
    // Files of the export's names that are there already: the window asks
    // whether to replace them, where the command line takes --force.
    request.mayReplace = [mainWindow](const std::vector<std::string>& paths) {
        char question[kMessageBufferSize];
        formatText(question, sizeof question, kReplaceQuestion, paths.front().c_str());
        return askUser(mainWindow, question);
    };
    DeviceExportOutcome outcome = exportForDevice(run.context(), request);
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
