#pragma once
#include <atomic>
#include <optional>

#include "core/limits.h"
#include "core/event_record.h"
#include "core/progress.h"
#include "report/report_log.h"
#include "report/report_presenter.h"
#include "shell/app_state.h"
#include "shell/window.h"
#include "work/library_run.h"
#include "work/set_work.h"

// The commands of the main window, each a few calls into the engine around
// the window seam: what the engine reports goes into the pane, and the
// commands set the buttons and the settings from what it returns.

// The title list's selection changed: record the row, show its
// track list, turn Repair off and Browse on.
void showTitleSpecification(WindowHandle mainWindow);

// Find by typing in the title list. Each character typed adds to the text
// sought, Backspace takes the last one back, and a pause longer than
// kTypingPauseMilliseconds starts a new text; the list shows the title the
// text means (titleTypedAs: the titles `trackmend titles TEXT` lists, one
// that begins with it first), its order and entries as they are. With no
// report in the pane the title is chosen at once, as a choice in the list;
// over a report only when the typing ends (endTitleTyping), so that the
// question whether to lose the report is asked once, of the title meant.
// now is the key's time in milliseconds. False where no title holds the text
// with this character: the character is not taken.
constexpr uint32_t kTypingPauseMilliseconds = 1000;
bool typeInTitleList(WindowHandle mainWindow, char typed, uint32_t now);
// The typing's end (its pause, Enter, the list left): the title shown is
// chosen, unless it is the one the report is about.
void endTitleTyping(WindowHandle mainWindow);

// What the work thread hands a piece of long work: where its progress goes,
// and the flag its user sets to stop it at the next track; neither where a
// test runs the work straight.
struct WorkWatch {
    Progress* progress = nullptr;
    const std::atomic<bool>* stop = nullptr;
};

// A folder's set as a scan opens it (for the selected title, or identified
// where none is), and what the opening told on its way (a WAV file that
// holds no CD audio, one in another layout), kept to be shown around the
// scan's report.
struct ScannedFolder {
    OpenedSet set;
    EventRecord told;
    size_t toldBeforeScan = 0;  // the events told before the scan's report
        // A folder without track files of its own: the folders of sets under it,
    // each checked as it is found (its line in the pane at once).
    uint32_t librarySets = 0;
};

// The Browse command: asks for any file of a set (the dialog opens in the
// last set's folder), makes its folder current, then scans it for the
// selected title; only a set that a repair can work on turns Repair on and
// becomes the last path. The window ignores the outcome: the set's status,
// or none where the scan ended before the set was opened (the dialog
// cancelled, a path that cannot be opened, a folder of sets).
std::optional<SetStatus> scanTrackFolder(WindowHandle mainWindow);
// The scan of a file chosen another way (dropped on the window): path (kMaxPath
// bytes) names any file of the set, or its folder ending in the separator.
std::optional<SetStatus> scanChosenFile(WindowHandle mainWindow, FileChoice choice, char* path);

// A scan in its three parts, so that the long one (the opening, which decodes
// compressed tracks through for their lengths) runs off the window's thread.
// Browse's file dialog, opened in the last set's folder: the chosen file in
// path (kMaxPath bytes).
FileChoice chooseTrackFolder(WindowHandle mainWindow, char* path);
// The scan's start, on the window's thread: false where the scan ends there
// (the dialog cancelled, or a path that cannot be opened, said in the pane);
// path then holds the set's folder.
bool beginScan(WindowHandle mainWindow, FileChoice choice, char* path);
// The opening for the title of row (-1: the files tell it), whose audio may
// be off by limitBytes, on any thread: it touches neither the window nor the
// state record but for the system calls; progress hears each compressed
// track measured; a stop ends it before the next one (the listing's error
// says so).
ScannedFolder openScannedFolder(const char* folder, int row, uint32_t limitBytes, WorkWatch watch = {});
// The scan's end, on the window's thread: the report, the question of
// another title that the files fit, the buttons and the last path. A set
// whose repair would write a path longer than the system calls take is said
// to be so, and Repair stays off.
std::optional<SetStatus> finishScan(WindowHandle mainWindow, ScannedFolder scanned);

// A library's check (as it is opened) or repair: each set's status in the
// pane as it is done, "set N of M" to watch's progress, then a summary;
// returns the sets whose repair failed.
uint32_t runLibraryWork(const std::string& root, LibraryWork work, uint32_t limitBytes, WorkWatch watch = {});

// Repair's question, on the window's thread before the repair starts: a WAV
// track farther off than the settings' limit is the user's to repair anyway
// (limit then lifted, this once). False where the user chose not to repair:
// the pane says so and nothing is changed.
bool chooseRepairLimit(WindowHandle mainWindow, uint32_t* limit);
// The Repair command, on the set of the last scan, its folder locked first
// (a set another run is working on is left as it is, and said to be),
// within limit bytes of change to a WAV track; returns the number of
// failures. The window never lets a data track lose data (cuts), which the
// tests drive both ways.
// watch's progress, where given, is told as each track starts and ends; a
// stop ends the repair before the next track, which counts as a failure:
// the set still needs its repair.
uint32_t repairScannedSet(WindowHandle mainWindow, uint32_t limit, DataCuts cuts = DataCuts::kRefused,
                          WorkWatch watch = {});

// Where the user asked a set to be exported: a device of kDeviceLayouts and
// a folder.
struct ExportTarget {
    int device;
    char folder[kMaxPath];
};

// The Export command's question: the device and the folder, proposed as the
// last device asked for and the last folder (inside this set where it was
// chosen inside that one's), the first time an "Export" folder inside the
// set's. The dialog closes only on a folder the export can write into,
// which the settings then keep. False when the user cancelled.
bool chooseExportTarget(WindowHandle mainWindow, ExportTarget* target);

// Exports the set of the last scan, as its files are now, for the target's
// device through the engine (or, where the scan found a library, each of
// its sets that fits its title and is exact, into one folder with the
// record of what was exported there, through the run over a library that
// export --library makes); returns the number of failures. watch's
// progress, where given, hears how far each track is, and which set of how
// many; a stop before a track takes the export back, and ends a library's
// before its next set.
uint32_t exportScannedSet(WindowHandle mainWindow, const ExportTarget& target, WorkWatch watch = {});

// Open a folder: the system's folder picker, opened in the last set's
// folder; a set's folder, or a library's, into path (kMaxPath bytes), ending
// in the separator, for beginScan.
FileChoice chooseSetOrLibraryFolder(WindowHandle mainWindow, char* path);
// Verify with a DAT: the file dialog for it, path (kMaxPath bytes) the DAT chosen.
FileChoice chooseDatFile(WindowHandle mainWindow, char* path);

// Verify: the set of the last scan as its files are now (or, where the scan
// found a library, each of its sets in turn, "set N of M" to watch's
// progress) against redump's checksums from the DAT at dat, or the data
// built into the program where dat is empty: each track's result and the
// verdict in the pane, under its report. Returns the number of failures: a
// DAT that cannot be read, a set no longer at its sizes.
uint32_t verifyScannedSet(WindowHandle mainWindow, const std::string& dat, WorkWatch watch = {});

// What the engine reports, added to the pane as it comes.
class PaneReport : public ReportSink {
public:
    void write(const char* text) override;
};

// A run of the window's: the state's system calls, and its events in the
// window's words in the pane, its progress to the bar where given.
class WindowRun {
public:
    explicit WindowRun(WorkWatch watch = {});
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;
    const RunContext& context() const { return context_; }

private:
    PaneReport pane_;
    ReportPresenter presenter_;
    RunContext context_;
};

// An error before the window exists, in a box: the format ends in " : " so
// that the system's text for code follows.
void reportFatalError(uint32_t code, const char* format, ...) TRACKMEND_PRINTF(2, 3);
