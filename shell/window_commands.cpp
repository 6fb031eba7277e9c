#include "shell/window_commands.h"

#include <cstdint>
#include <cstring>

#include "catalogue/title_search.h"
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
#include "shell/window_texts.h"
#include "work/device_export.h"
#include "work/export_folder_check.h"
#include "work/dat_load.h"
#include "work/library_run.h"
#include "report/fault_words.h"
#include "report/verify_words.h"
#include "work/set_work.h"

namespace {

const char kDialogTitle[] = "Browse for your ISO/WAV Track File Set. Select any file, ISO/WAV, then click Open.";
// Compressed tracks are chosen as any other track file: the scan decodes
// them for their sizes, the repair into their WAV files.
const char kFilter[] = "ISO/WAV Track Files\0*.iso;*.wav;*.mp3;*.ogg;*.flac\0";
const char kDatFilter[] = "redump DAT\0*.dat;*.xml\0";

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

// Bytes of CD audio as seconds in words, exactly where they are whole ("5
// seconds", never "about 6"), else to the hundredth.
std::string secondsInWords(uint64_t bytes) {
    uint64_t whole = bytes / kBytesPerSecond, rest = bytes % kBytesPerSecond;
    char text[64];
    if (rest == 0 && whole == 1) return kSecond;
    if (rest == 0) {
        formatText(text, sizeof text, kWholeSeconds, static_cast<uint32_t>(whole));
    } else {
        uint64_t hundredths = (bytes * 100 + kBytesPerSecond / 2) / kBytesPerSecond;
        formatText(text, sizeof text, kSecondsAndHundredths, static_cast<uint32_t>(hundredths / 100),
                   static_cast<uint32_t>(hundredths % 100));
    }
    return text;
}

std::string exportFolderReason(const char* folder) {
    ExportFolderCheck check = checkExportFolder(*appState.system, folder);
    char words[kMessageBufferSize] = "";
    switch (check.fault) {
        case ExportFolderFault::kNone:
            return "";
        case ExportFolderFault::kEmpty:
            return kExportFolderEmpty;
        case ExportFolderFault::kNotWhole:
            formatText(words, sizeof words, kExportFolderNotWhole, check.path.c_str());
            break;
        case ExportFolderFault::kIsAFile:
            formatText(words, sizeof words, kExportFolderIsAFile, check.path.c_str());
            break;
        case ExportFolderFault::kNowhere:
            formatText(words, sizeof words, kExportFolderNowhere, check.path.c_str());
            break;
        case ExportFolderFault::kNotWritable:
            formatText(words, sizeof words, kExportFolderNotWritable, check.path.c_str(),
                       errorReason(check.errorCode).c_str());
            break;
    }
    return words;
}

// An export's events with its "exists already" held back once the user
// chose to keep the files: a choice, not an error.
class KeptFilesUntold : public Events {
public:
    explicit KeptFilesUntold(Events& events) : events_(events) {}
    void tell(const Event& event) override {
        if (!kept || !std::holds_alternative<event::ExistsAlready>(event)) events_.tell(event);
    }
    void scanned(const SetListing& set, int row) override { events_.scanned(set, row); }
    void advance(const ProgressStep& step) override { events_.advance(step); }
    bool takesStepsFromAnyThread() const override { return events_.takesStepsFromAnyThread(); }

    bool kept = false;

private:
    Events& events_;
};

}  // namespace

void PaneReport::write(const char* text) { appendPaneText(appState.reportPane, text); }

WindowRun::WindowRun(WorkWatch watch)
    : presenter_(Controls::kWindow, pane_, watch.progress), context_{*appState.system, presenter_, watch.stop} {}

void showTitleSpecification(WindowHandle mainWindow) {
    // The list always reports a selection after a change; should it ever not,
    // the notification is ignored and the table is not read with that index.
    int row = selectedTitleIndex(mainWindow);
    if (row < 0 || row >= kTitleCount) return;
    appState.titleTyping.pending = false;
    // A report is lost only when the user says so; otherwise the list shows
    // the title the report is about again.
    if (appState.reportShown && row != appState.selectedTitle && !askUser(mainWindow, kReportLostQuestion)) {
        selectTitle(mainWindow, appState.selectedTitle);
        return;
    }
    enableButton(mainWindow, Button::kRepair, false);
    enableButton(mainWindow, Button::kExport, false);
    enableButton(mainWindow, Button::kVerify, false);
    appState.libraryRoot.clear();
    appState.selectedTitle = row;
    appState.reportShown = false;
    TextReport trackList;
    reportTitleTrackList(row, trackList);
    setPaneText(mainWindow, trackList.text().c_str());
    enableButton(mainWindow, Button::kBrowse, true);
}

bool typeInTitleList(WindowHandle mainWindow, char typed, uint32_t now) {
    TitleTyping& typing = appState.titleTyping;
    if (now - typing.lastKey > kTypingPauseMilliseconds) typing.text.clear();
    typing.lastKey = now;
    std::string sought = typing.text;
    if (typed == '\b') {
        if (!sought.empty()) sought.pop_back();
    } else {
        sought += typed;
    }
    if (sought.empty()) {
        typing.text.clear();
        return true;
    }
    int row = titleTypedAs(sought.c_str());
    if (row < 0) return false;
    typing.text = sought;
    selectTitle(mainWindow, row);
    if (appState.reportShown) {
        typing.pending = true;
        return true;
    }
    showTitleSpecification(mainWindow);
    return true;
}

void endTitleTyping(WindowHandle mainWindow) {
    TitleTyping& typing = appState.titleTyping;
    typing.text.clear();
    if (!typing.pending) return;
    typing.pending = false;
    if (selectedTitleIndex(mainWindow) != appState.selectedTitle) showTitleSpecification(mainWindow);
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
    // The last scan's set is gone: nothing may be repaired or exported until
    // this one ends, questions asked on the way included.
    enableButton(mainWindow, Button::kRepair, false);
    enableButton(mainWindow, Button::kExport, false);
    enableButton(mainWindow, Button::kVerify, false);
    if (choice != FileChoice::kChosen) {
        PaneReport report;
        if (choice == FileChoice::kTooLong) appendReport(report, kPathTooLong, kMaxPath - 1);
        if (choice == FileChoice::kNameLost) appendReport(report, kPathNameLost, folder);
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
        focusNextStep(mainWindow, false);
        return false;
    }
    return true;
}

namespace {

// Each set of a library's check or repair as it is done, in the pane, and
// the counts for the summary.
class CheckedSetsPane : public LibraryListener {
public:
    void setDone(const LibrarySet& set) override {
        ++sets;
        SetStatus status = set.set.status;
        stopped = stopped || set.stopped;
        exact += status == SetStatus::kExact ? 1 : 0;
        repaired += status == SetStatus::kRepaired ? 1 : 0;
        failed += status == SetStatus::kFailed ? 1 : 0;
        toRepair += status == SetStatus::kNeedsRepair || status == SetStatus::kNeedsDecoding ||
                            status == SetStatus::kLayout
                        ? 1
                        : 0;
        hopeless += status == SetStatus::kUndecodable || status == SetStatus::kFormat ? 1 : 0;
        std::string title = set.row >= 0 ? shownTitle(set.row) : "-";
        appendReport(pane_, kLibrarySetLine, set.folder.c_str(), title.c_str(), checkedSetWords(set).c_str());
    }

    uint32_t sets = 0, exact = 0, repaired = 0, failed = 0, toRepair = 0, hopeless = 0;
    bool stopped = false;

private:
    PaneReport pane_;
};

}  // namespace

uint32_t runLibraryWork(const std::string& root, LibraryWork work, uint32_t limitBytes, WorkWatch watch) {
    LibraryJob job;
    job.root = root;
    job.work = work;
    job.limitBytes = limitBytes;
    job.countFirst = true;
    job.trackProgress = true;
    // A set another run is repairing is said, never waited for, as the
    // window's repair of one set does.
    job.waitForOtherRuns = false;
    PaneReport pane;
    ReportPresenter presenter(Controls::kWindow, pane, watch.progress);
    CheckedSetsPane sets;
    LibraryOutcome outcome = runLibrary(RunContext{*appState.system, presenter, watch.stop}, job, sets);
    if (work == LibraryWork::kCheck) {
        appendReport(pane, kLibraryChecked, sets.sets, sets.exact, sets.toRepair, sets.hopeless,
                     sets.sets - sets.exact - sets.toRepair - sets.hopeless);
    } else {
        appendReport(pane, kLibraryRepaired, sets.sets, sets.repaired, sets.exact, sets.failed,
                     sets.sets - sets.repaired - sets.exact - sets.failed);
    }
    if (outcome.stopped || sets.stopped) appendReport(pane, kLibraryStopped);
    return sets.failed;
}

ScannedFolder openScannedFolder(const char* folder, int row, uint32_t limitBytes, WorkWatch watch) {
    ScannedFolder scanned;
    OpeningEvents events(scanned, watch.progress);
    scanned.set = openSet(RunContext{*appState.system, events, watch.stop},
                          SetRequest{folder, row, limitBytes, SetUse::kCheck});
    // A folder of set folders is a library, whose sets are checked here,
    // each said as it is done; Repair, Verify and Export for... take it whole.
    if (scanned.set.listing().error == ListingError::kNoTrackFiles) {
        scanned.librarySets = countLibrarySets(*appState.system, folder);
        if (scanned.librarySets > 0) {
            PaneReport pane;
            appendReport(pane, kLibraryFound, folder, scanned.librarySets);
            appendReport(pane, kEmptyLine);
            runLibraryWork(folder, LibraryWork::kCheck, limitBytes, watch);
        }
    }
    return scanned;
}

std::optional<SetStatus> finishScan(WindowHandle mainWindow, ScannedFolder scanned) {
    OpenedSet& opened = scanned.set;
    const SetListing& set = opened.listing();
    if (scanned.librarySets > 0) {
        appState.libraryRoot = set.folder;
        enableButton(mainWindow, Button::kRepair, true);
        enableButton(mainWindow, Button::kExport, true);
        enableButton(mainWindow, Button::kVerify, true);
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
    enableButton(mainWindow, Button::kVerify, status == SetStatus::kExact);
    focusNextStep(mainWindow, fits);
    appState.scanned = std::move(opened);
    return status;
}

bool chooseRepairLimit(WindowHandle mainWindow, uint32_t* limit) {
    // A change beyond the limit is the user's to allow, this once: the
    // setting stays as it is.
    const OpenedSet& opened = appState.scanned;
    *limit = appState.waveResizeLimitBytes;
    if (!appState.libraryRoot.empty() || opened.farthestBeyondLimit < 0) return true;
    const char* name = opened.listing().files[opened.farthestBeyondLimit].name;
    uint64_t change = opened.farthestChange;
    std::string changeSeconds = secondsInWords(change), limitSeconds = secondsInWords(*limit);
    char question[kMessageBufferSize];
    formatText(question, sizeof question, kRepairAnywayQuestion, name, Grouped(change).text, changeSeconds.c_str(),
               limitSeconds.c_str());
    if (askUser(mainWindow, question)) {
        *limit = UINT32_MAX;
        return true;
    }
    // The user's No is a choice, not a failure: nothing is touched, and
    // Repair stays on for another answer.
    appState.reportShown = true;
    setPaneText(mainWindow, "");
    PaneReport report;
    appendReport(report, kNotRepairedAsChosen, name, Grouped(change).text, changeSeconds.c_str(),
                 limitSeconds.c_str());
    return false;
}

uint32_t repairScannedSet(WindowHandle mainWindow, uint32_t limit, DataCuts cuts, WorkWatch watch) {
    if (!appState.libraryRoot.empty()) {
        // Each set of the library that needs it, within the settings' limit.
        appState.reportShown = true;
        appendPaneText(appState.reportPane, kEmptyLine);
        return runLibraryWork(appState.libraryRoot, LibraryWork::kRepair, limit, watch);
    }
    OpenedSet& opened = appState.scanned;
    appState.reportShown = true;
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    WindowRun run(watch);
    // The decoded tracks' WAV files take their places in the scanned set.
    SetResult result = repairOpenedSet(run.context(), &opened, SetOptions{SetWork::kRepair, limit, cuts});
    if (result.status == SetStatus::kBusy && result.findings.held == 0) {
        PaneReport report;
        appendReport(report, kBusy, opened.listing().folder.c_str());
        return 1;
    }
    uint32_t failures = result.findings.undecodable + result.findings.failures + (result.findings.stopped ? 1 : 0);
    if (failures > 0) return failures;
    if (result.reportedSuccess) openInTextEditor(mainWindow, result.sheetName.c_str(), opened.listing().folder.c_str());
    enableButton(mainWindow, Button::kRepair, false);
    enableButton(mainWindow, Button::kExport, true);
    enableButton(mainWindow, Button::kVerify, true);
    return 0;
}

bool chooseExportTarget(WindowHandle mainWindow, ExportTarget* target) {
    // The device and the folder of the last export, as the settings keep
    // them: a folder chosen inside the set it was chosen for is offered
    // inside this set, any other as it was chosen; the first time, the first
    // device and a folder inside the set's.
    const std::string& set = appState.libraryRoot.empty() ? appState.scanned.listing().folder : appState.libraryRoot;
    char device[kMaxPath], last[kMaxPath], lastSet[kMaxPath];
    const DeviceLayout* known = readSetting("ExportDevice", device, sizeof device) > 0 ? deviceLayoutNamed(device) : nullptr;
    target->device = known != nullptr ? static_cast<int>(known - kDeviceLayouts) : 0;
    if (readSetting("ExportFolder", last, sizeof last) == 0) {
        formatText(target->folder, sizeof target->folder, "%sExport", set.c_str());
    } else if (readSetting("ExportSetFolder", lastSet, sizeof lastSet) > 0 &&
               std::strncmp(last, lastSet, std::strlen(lastSet)) == 0) {
        formatText(target->folder, sizeof target->folder, "%s%s", set.c_str(), last + std::strlen(lastSet));
    } else {
        formatText(target->folder, sizeof target->folder, "%s", last);
    }
    // Only a folder the dialog has found usable closes it, and is kept.
    if (!chooseExport(mainWindow, &target->device, target->folder, exportFolderReason)) return false;
    writeSetting("ExportDevice", kDeviceLayouts[target->device].name);
    writeSetting("ExportFolder", target->folder);
    writeSetting("ExportSetFolder", set.c_str());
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
    // Another run writing into the folder is said, never waited for.
    job.waitForOtherRuns = false;
    ReportPresenter presenter(Controls::kWindow, pane, watch.progress);
    LibraryPane sets;
    LibraryOutcome outcome = runLibrary(RunContext{*appState.system, presenter, watch.stop}, job, sets);
    if (outcome.targetBusy) {
        appendReport(pane, kErrorFolderBusy, out.c_str());
        return 1;
    }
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
    // The export's report goes under the one in the pane, which it must not
    // take away unasked.
    if (appState.reportShown) appendPaneText(appState.reportPane, kEmptyLine);
    appState.reportShown = true;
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
    // Another run writing into the folder is said, never waited for.
    request.folderLock = FolderLocking::kNotWaited;
    // Files of the export's names that are there already: the window asks
    // whether to replace them, where the command line takes --force.
    KeptFilesUntold told(run.context().events);
    std::string kept;
    request.mayReplace = [mainWindow, &told, &kept](const std::vector<std::string>& paths) {
        char question[kMessageBufferSize];
        formatText(question, sizeof question, kReplaceQuestion, paths.front().c_str());
        told.kept = !askUser(mainWindow, question);
        if (told.kept) kept = paths.front();
        return !told.kept;
    };
    DeviceExportOutcome outcome = exportForDevice(run.context().heardBy(told), request);
    if (told.kept) {
        PaneReport report;
        appendReport(report, kKeptAsChosen, kept.c_str());
        return 0;
    }
    if (outcome.refusal != ExportRefusal::kNone) return 1;
    PaneReport report;
    appendReport(report, kExportedTo, outcome.name.c_str(), outcome.place.c_str());
    return 0;
}

FileChoice chooseSetOrLibraryFolder(WindowHandle mainWindow, char* folder) {
    if (readSetting("LastPath", folder, kMaxPath) == 0) folder[0] = '\0';
    return chooseFolder(mainWindow, kOpenFolderTitle, folder);
}

FileChoice chooseDatFile(WindowHandle mainWindow, char* path) {
    path[0] = '\0';
    return chooseTrackFile(mainWindow, kDatDialogTitle, path, kDatFilter);
}

namespace {

const char* verdictWords(VerifyStatus status) {
    switch (status) {
        case VerifyStatus::kGood:
            return "Good";
        case VerifyStatus::kPartial:
            return "Partial";
        case VerifyStatus::kLossy:
            return "Lossy";
        case VerifyStatus::kBad:
            return "Bad";
        case VerifyStatus::kBusy:
            return "Busy";
        case VerifyStatus::kNoData:
            break;
    }
    return "No redump data";
}

// Why a DAT gives no checksums, after "cannot be used as redump's DAT: ".
std::string datLoadWords(const DatLoad& loaded) {
    switch (loaded.error) {
        case DatLoadError::kNone:
            break;
        case DatLoadError::kCannotLook:
        case DatLoadError::kCannotRead: {
            std::string reason = errorReason(loaded.errorCode);
            return reason.empty() ? "it could not be read whole" : reason;
        }
        case DatLoadError::kNotAFile:
            return "it is no regular file";
        case DatLoadError::kTooLarge:
            return "it is larger than any DAT of discs";
        case DatLoadError::kNotADat:
            return datErrorWords(loaded.reading.error);
    }
    return "";
}

// Each set of a library's verify as it is done, in the pane, and the counts
// for the summary.
class VerifiedSetsPane : public LibraryListener {
public:
    void setDone(const LibrarySet& set) override {
        ++sets;
        std::string title = set.row >= 0 ? shownTitle(set.row) : "-", words;
        if (set.verified) {
            // A set another program held a file of was not verified whole.
            bool busy = set.verification.status == VerifyStatus::kBusy;
            ++(busy ? unverified : byStatus[static_cast<int>(set.verification.status)]);
            words = std::string(verdictWords(set.verification.status)) + ": " + verdictDetail(set.verification) + ".";
        } else {
            ++unverified;
            words = collectedSetWords(set);
        }
        appendReport(pane_, kLibrarySetLine, set.folder.c_str(), title.c_str(), words.c_str());
    }

    uint32_t sets = 0, unverified = 0;
    uint32_t byStatus[int(VerifyStatus::kBusy) + 1] = {};

private:
    PaneReport pane_;
};

uint32_t verifyScannedLibrary(const std::vector<RedumpEntry>* fromDat, const char* against, WorkWatch watch) {
    PaneReport pane;
    appendReport(pane, kVerifyLibraryHeading, appState.libraryRoot.c_str(), against);
    LibraryJob job;
    job.root = appState.libraryRoot;
    job.work = LibraryWork::kVerify;
    job.limitBytes = appState.waveResizeLimitBytes;
    job.fromDat = fromDat;
    job.countFirst = true;
    job.trackProgress = true;
    ReportPresenter presenter(Controls::kWindow, pane, watch.progress);
    VerifiedSetsPane sets;
    LibraryOutcome outcome = runLibrary(RunContext{*appState.system, presenter, watch.stop}, job, sets);
    const uint32_t* by = sets.byStatus;
    appendReport(pane, kVerifyLibrarySummary, sets.sets, by[int(VerifyStatus::kGood)], by[int(VerifyStatus::kPartial)],
                 by[int(VerifyStatus::kLossy)], by[int(VerifyStatus::kBad)], by[int(VerifyStatus::kNoData)],
                 sets.unverified);
    if (outcome.stopped) appendReport(pane, kLibraryStopped);
    return 0;
}

}  // namespace

uint32_t verifyScannedSet(WindowHandle mainWindow, const std::string& dat, WorkWatch watch) {
    // The verify's report goes under the one in the pane.
    if (appState.reportShown) appendPaneText(appState.reportPane, kEmptyLine);
    appState.reportShown = true;
    repaintNow(mainWindow);
    PaneReport pane;
    DatLoad loaded;
    if (!dat.empty()) {
        loaded = loadDat(*appState.system, dat.c_str());
        if (loaded.error != DatLoadError::kNone) {
            appendReport(pane, kDatUnusable, dat.c_str(), datLoadWords(loaded).c_str());
            return 1;
        }
    }
    const char* against = dat.empty() ? kBuiltInData : dat.c_str();
    const std::vector<RedumpEntry>* fromDat = dat.empty() ? nullptr : &loaded.reading.entries;
    if (!appState.libraryRoot.empty()) return verifyScannedLibrary(fromDat, against, watch);
    int row = appState.selectedTitle;
    // The files as they are now: a repair since the scan changed them.
    const std::string folder = appState.scanned.listing().folder;
    UnheardEvents unheard;
    OpenedSet set = openSet(RunContext{*appState.system, unheard}, SetRequest{folder, row, appState.waveResizeLimitBytes});
    if (set.check.status != SetStatus::kExact) {
        appendReport(pane, kVerifyNeedsExact, folder.c_str());
        return 1;
    }
    WindowRun run(watch);
    SetVerification found =
        verifySet(run.context(), set.listing(), row, fromDat != nullptr ? *fromDat : builtInRedumpEntries(row));
    appendReport(pane, kVerifyHeading, folder.c_str(), shownTitle(row).c_str(), against);
    for (const TrackResult& result : trackResults(found)) {
        appendReport(pane, kVerifyTrack, result.track, trackResultWords(result, found, fromDat != nullptr).c_str());
    }
    appendReport(pane, kVerifyVerdict, verdictWords(found.status), verdictDetail(found).c_str());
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
