#include "shell/window_commands.h"

#include <cstdint>
#include <cstring>

#include "identify/set_identification.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/distance.h"
#include "core/limits.h"
#include "core/text_format.h"
#include "disc/cd_audio.h"
#include "decode/compressed_tracks.h"
#include "identify/folder_identity.h"
#include "platform/text.h"
#include "report/export_texts.h"
#include "report/grouped_number.h"
#include "report/scan_report.h"
#include "scan/size_comparison.h"
#include "scan/track_kind.h"
#include "scan/track_scan.h"
#include "repair/repair_paths.h"
#include "shell/settings.h"
#include "shell/window.h"
#include "library/library_walk.h"
#include "platform/folders.h"
#include "report/collection_words.h"
#include "work/collection_export.h"
#include "work/device_export.h"
#include "work/library_visit.h"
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

// The one title (or the edition the folder's name chooses of a group) that
// the files fit; -1 when none or several do.
int titleTheFilesFit(SetListing* set) {
    FolderIdentity identity = identifyListing(std::move(*set), appState.waveResizeLimitBytes);
    int found = chosenRow(identity);
    *set = std::move(identity.listing);
    return found;
}

// The one title (or group of editions) that the files fit, when it is not
// the one chosen; -1 when none is, or several are.
int otherFittingTitle(SetListing* set, int row) {
    int found = titleTheFilesFit(set);
    return found >= 0 && !sameTrackList(found, row) ? found : -1;
}

// A listing's events kept to be shown later, its progress heard at once.
class ListingEvents : public Events {
public:
    ListingEvents(EventRecord& record, Progress* progress) : record_(record), progress_(progress) {}
    void tell(const Event& event) override { record_.tell(event); }
    void scanned(const SetListing&, int) override {}
    void advance(const ProgressStep& step) override {
        if (progress_ != nullptr) progress_->advance(step);
    }

private:
    EventRecord& record_;
    Progress* progress_;
};

bool holdsCompressedTracks(const SetListing& set) {
    for (uint32_t k = 0; k < set.count; ++k) {
        if (isCompressedKind(trackKindOf(set.files[k].name))) return true;
    }
    return false;
}

// A repair that stopped or failed part of the way changed some files: the
// next one starts from their sizes as they are, not as the scan found them,
// or it would say it cut a file it only left as it was. A compressed track
// keeps the size it decodes to.
void takeSizesAsTheyAreNow(SetListing* set) {
    for (uint32_t k = 0; k < set->count; ++k) {
        if (isCompressedKind(trackKindOf(set->files[k].name))) continue;
        FileStatus status;
        if (appState.system->fileStatus(set->pathOf(k).c_str(), &status) && status.kind == FileKind::kRegular) {
            set->files[k].size = status.size;
        }
    }
}

// The button a user goes on with after a scan: the dialog manager that would
// put the focus back is not this window's, and a disabled button loses it.
void focusNextStep(WindowHandle mainWindow, bool repairOn) {
    focusButton(mainWindow, repairOn ? Button::kRepair : Button::kBrowse);
}

// The WAV track of the scanned set whose size is farthest from its track's,
// beyond limit; -1 for none. Its size as scanned tells: a compressed track's
// change is known only once it is decoded, and the repair then holds to the
// limit.
int farthestBeyondLimit(const SetListing& set, int row, uint32_t limit, uint64_t* change) {
    int farthest = -1;
    *change = limit;
    for (uint32_t k = 0; k < set.count && k < summarizeTitle(row).trackCount; ++k) {
        const TrackSpec& track = titleTable[row].tracks[k];
        if (track.isAudio == 0 || trackKindOf(set.files[k].name) != TrackKind::kWave) continue;
        uint64_t difference = distanceBetween(set.files[k].size, track.byteSize);
        if (difference > *change) {
            *change = difference;
            farthest = static_cast<int>(k);
        }
    }
    return farthest;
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

ScanOutcome scanTrackFolder(WindowHandle mainWindow) {
    char folder[kMaxPath] = {};
    return scanChosenFile(mainWindow, chooseTrackFolder(mainWindow, folder), folder);
}

ScanOutcome scanChosenFile(WindowHandle mainWindow, FileChoice choice, char* folder) {
    if (!beginScan(mainWindow, choice, folder)) {
        return choice == FileChoice::kCancelled ? ScanOutcome::kCancelled : ScanOutcome::kFailed;
    }
    return finishScan(mainWindow, listScannedFolder(folder));
}

bool beginScan(WindowHandle mainWindow, FileChoice choice, char* folder) {
    if (choice == FileChoice::kCancelled) return false;
    appState.reportShown = true;
    appState.scanned = SetListing{};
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

ScannedFolder listScannedFolder(const char* folder, WorkWatch watch) {
    ScannedFolder scanned;
    ListingEvents events(scanned.told, watch.progress);
    scanned.set = listTrackFiles(RunContext{*appState.system, events, watch.stop}, folder, compressedTracks());
    // A folder of set folders is a library, which Export for... takes whole.
    if (scanned.set.error == ListingError::kNoTrackFiles) {
        walkLibrary(*appState.system, folder, [&scanned](const LibraryFolder& found) {
            if (found.readable) ++scanned.librarySets;
        });
    }
    return scanned;
}

ScanOutcome finishScan(WindowHandle mainWindow, ScannedFolder scanned) {
    SetListing& set = scanned.set;
    if (scanned.librarySets > 0) {
        PaneReport report;
        appendReport(report, kLibraryFound, set.folder.c_str(), scanned.librarySets);
        appState.libraryRoot = set.folder;
        enableButton(mainWindow, Button::kRepair, false);
        enableButton(mainWindow, Button::kExport, true);
        focusButton(mainWindow, Button::kExport);
        appState.scanned = SetListing{};
        return ScanOutcome::kFailed;
    }
    // Files dropped before a title was chosen: the title they fit, as if
    // chosen in the list, or why the user must choose. A scan the user
    // stopped says only that.
    if (appState.selectedTitle < 0 && set.error != ListingError::kStopped) {
        int found = set.error == ListingError::kNone ? titleTheFilesFit(&set) : -1;
        if (found < 0) {
            PaneReport report;
            appendReport(report, kChooseTheTitle, set.folder.c_str());
            enableButton(mainWindow, Button::kRepair, false);
            enableButton(mainWindow, Button::kExport, false);
            appState.scanned = SetListing{};
            return ScanOutcome::kFailed;
        }
        selectTitle(mainWindow, found);
        appState.reportShown = false;
        showTitleSpecification(mainWindow);
        appState.reportShown = true;
        setPaneText(mainWindow, "");
    }
    int row = appState.selectedTitle;
    WindowRun run;
    // What the listing found on its way (a track that cannot be decoded),
    // then the scan's report.
    scanned.told.replayTo(run.context().events);
    ScanOutcome outcome = compareWithTitle(set, row);
    std::string tooLong = outcome == ScanOutcome::kFailed ? std::string() : pathTooLongForRepair(set, row);
    if (outcome == ScanOutcome::kSetUnfit) {
        // A warning with the files found replaces the pane at once.
        TextReport warning;
        reportScan(set, row, Controls::kWindow, warning);
        setPaneText(mainWindow, warning.text().c_str());
    } else {
        PaneReport report;
        reportScan(set, row, Controls::kWindow, report);
        if (!tooLong.empty()) appendReport(report, kRepairPathTooLong, tooLong.c_str(), kMaxPath - 1);
    }
    // A track that cannot be decoded would fail the repair before it changed anything.
    bool fits = (outcome == ScanOutcome::kSizesWrong || outcome == ScanOutcome::kSizesMatch) && tooLong.empty() &&
                undecodableCount(set) == 0;
    int other = outcome == ScanOutcome::kSetUnfit || outcome == ScanOutcome::kSizesWrong ? otherFittingTitle(&set, row)
                                                                                          : -1;
    if (other >= 0) {
        std::string chosenTitle = shownTitle(row), otherTitle = shownTitle(other);
        char question[kMessageBufferSize];
        formatText(question, sizeof question, kOtherTitleFits, chosenTitle.c_str(), otherTitle.c_str(),
                   otherTitle.c_str());
        if (askUser(mainWindow, question)) {
            // The title the user takes, as if chosen in the list, then the
            // same files again: the listing does not depend on the title.
            selectTitle(mainWindow, other);
            appState.reportShown = false;
            showTitleSpecification(mainWindow);
            appState.reportShown = true;
            setPaneText(mainWindow, "");
            return finishScan(mainWindow, std::move(scanned));
        }
    }
    if (fits) writeSetting("LastPath", set.folder.c_str());
    // Enabled in both cases: with no size error a repair still writes the CUE sheet.
    enableButton(mainWindow, Button::kRepair, fits);
    // A set at its sizes can be exported as it is; compressed tracks need
    // the repair's decoding first.
    enableButton(mainWindow, Button::kExport, outcome == ScanOutcome::kSizesMatch && tooLong.empty() &&
                                                  !holdsCompressedTracks(set));
    focusNextStep(mainWindow, fits);
    appState.scanned = std::move(set);
    return outcome;
}

uint32_t repairScannedSet(WindowHandle mainWindow, DataCuts cuts, WorkWatch watch) {
    // A change beyond the limit is the user's to allow, this once: the
    // setting stays as it is.
    uint32_t limit = appState.waveResizeLimitBytes;
    uint64_t change = 0;
    int farthest = farthestBeyondLimit(appState.scanned, appState.selectedTitle, limit, &change);
    if (farthest >= 0) {
        char question[kMessageBufferSize];
        formatText(question, sizeof question, kRepairAnywayQuestion, appState.scanned.files[farthest].name,
                   Grouped(change).text, static_cast<uint32_t>(change / kBytesPerSecond + 1), Grouped(limit).text);
        if (askUser(mainWindow, question)) limit = UINT32_MAX;
    }
    appState.reportShown = true;
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    WindowRun run(watch);
    // The decoded tracks' WAV files take their places in the scanned set.
    SetListing& set = appState.scanned;
    SetResult result = repairSet(run.context(), appState.selectedTitle, &set,
                                 SetOptions{SetWork::kRepair, limit, cuts});
    uint32_t failures = result.findings.undecodable + result.findings.failures + (result.findings.stopped ? 1 : 0);
    if (failures > 0) {
        takeSizesAsTheyAreNow(&set);
        return failures;
    }
    if (result.reportedSuccess) openInTextEditor(mainWindow, result.sheetName.c_str(), set.folder.c_str());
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
        const std::string& scanned = appState.libraryRoot.empty() ? appState.scanned.folder : appState.libraryRoot;
        formatText(target->folder, sizeof target->folder, "%sExport", scanned.c_str());
    }
    if (!chooseExport(mainWindow, &target->device, target->folder)) return false;
    writeSetting("ExportDevice", kDeviceLayouts[target->device].name);
    writeSetting("ExportFolder", target->folder);
    return true;
}

namespace {

// Export for... on a library: each set as export --library takes it, one
// at a time (the window's bar shows one export's tracks), its result in the
// pane as it ends.
uint32_t exportScannedLibrary(const ExportTarget& target, WorkWatch watch) {
    const SystemCalls& system = *appState.system;
    const DeviceLayout& device = kDeviceLayouts[target.device];
    std::string out = asFolderPath(target.folder), root = appState.libraryRoot;
    PaneReport pane;
    appendReport(pane, kLibraryExportHeading, root.c_str(), device.name, out.c_str());
    ExportRecord record;
    Attempt loaded = record.load(system, out);
    if (!loaded) {
        std::string path = out + ExportRecord::kFileName;
        if (loaded.errorCode != 0) {
            reportErrorCode(pane, loaded.errorCode, kLibraryRecordUnreadableBecause, path.c_str());
        } else {
            appendReport(pane, kLibraryRecordUnreadable, path.c_str());
        }
        return 1;
    }
    CollectionJob job{device, out, nullptr, false, false, false};
    uint32_t sets = 0, exported = 0, before = 0, failed = 0;
    bool stopped = false;
    UnheardEvents unheard;
    // The walk and each set's check run to their ends; the stop is looked at
    // between sets and heard by each export.
    RunContext watched{system, unheard, watch.stop};
    visitLibrary(RunContext{system, unheard}, root, appState.waveResizeLimitBytes, SetAccess::kRead,
                 [&](LibraryVisit& visit) {
        stopped = stopped || watched.stopAsked();
        if (stopped) return;
        ++sets;
        std::string words, title = visit.row >= 0 ? shownTitle(visit.row) : "-";
        if (visit.identity == nullptr || visit.row < 0) {
            words = unidentifiedSetWords(visit.status);
        } else {
            TextReport told;
            ReportPresenter presenter(Controls::kWindow, told, watch.progress);
            CollectedSet collected = collectSet(RunContext{system, unheard}, watched.heardBy(presenter), visit.identity,
                                                visit.row, visit.folder.path, job, &record);
            CollectedAs as = collected.exported.as;
            // A stop between its tracks took its export back: no failure.
            stopped = collected.exportTried && as == CollectedAs::kFailed && watched.stopAsked();
            words = stopped ? kLibrarySetStopped : collectedSetWords(collected, told.text());
            exported += collected.exportTried && as == CollectedAs::kExported ? 1 : 0;
            before += collected.exportTried && as == CollectedAs::kAlreadyThere ? 1 : 0;
            failed += !stopped && collected.exportTried &&
                      (as == CollectedAs::kFailed || as == CollectedAs::kRecordUnwritable);
        }
        appendReport(pane, kLibrarySetLine, visit.folder.path.c_str(), title.c_str(), words.c_str());
    });
    appendReport(pane, kLibrarySummary, sets, exported, before, sets - exported - before - failed, failed);
    if (stopped) appendReport(pane, kLibraryStopped);
    return failed;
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
    SetListing set = listTrackFiles(run.context(), appState.scanned.folder.c_str(), compressedTracks());
    std::vector<RedumpEntry> entries = builtInRedumpEntries(row);
    DeviceExportRequest request{set, row, kDeviceLayouts[target.device], target.folder,
                                entries, ExistingFiles::kKept, ToolOutput::kKeptForErrors};
    // Files of the export's names that are there already: the window asks
    // whether to replace them, where the command line takes --force.
    ExistingFilesHeld held(run.context().events);
    DeviceExportOutcome outcome = exportForDevice(run.context().heardBy(held), request);
    if (outcome.refusal == ExportRefusal::kFailed && !held.events.empty()) {
        char question[kMessageBufferSize];
        formatText(question, sizeof question, kReplaceQuestion, held.events.front().path.c_str());
        if (askUser(mainWindow, question)) {
            request.existing = ExistingFiles::kReplaced;
            outcome = exportForDevice(run.context(), request);
        } else {
            for (const event::ExistsAlready& found : held.events) run.context().events.tell(found);
        }
    }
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
