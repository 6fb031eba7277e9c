#include "shell/background_work.h"

#include <commctrl.h>
#include <objbase.h>

#include <atomic>
#include <cstring>
#include <string>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/progress.h"
#include "core/text_format.h"
#include "report/grouped_number.h"
#include "resources/resource.h"
#include "shell/app_state.h"
#include "shell/window_commands.h"

namespace {

constexpr int kBarSteps = 1000;
// The status line and the bar are brought up to date this often, whatever
// the work tells: a decoder tells after every block of samples.
constexpr UINT kViewMilliseconds = 100;
constexpr UINT_PTR kViewTimer = 1;
// Exit stays on while work runs, as the button that stops it.
constexpr int kControlsOffWhileRunning[] = {IDC_TITLES, IDC_BROWSE, IDC_REPAIR, IDC_EXPORT, IDC_ABOUT};
constexpr UINT kMenuOffWhileRunning[] = {IDM_OPEN_FOLDER, IDM_VERIFY, IDM_VERIFY_DAT};
constexpr char kStopCaption[] = "&Stop";

enum class WorkKind { kScan, kRepair, kExport, kVerify };

// How far the work is, as the work's thread and the decoding threads beside
// it leave it: counters each writes without a lock and without a word to the
// window. The window's timer reads them and shows the whole set's progress:
// tracks decoded side by side each count for their own share.
class SetProgress : public Progress {
public:
    void start(uint64_t setBytes) {
        setBytes_ = setBytes;
        work_ = static_cast<int>(Work::kMeasuring);
        tracks_ = 0;
        set_ = sets_ = 0;
        for (uint32_t k = 0; k < kMaxTracks; ++k) done_[k] = total_[k] = 0;
    }

    bool takesStepsFromAnyThread() const override { return true; }

    void advance(const ProgressStep& step) override {
        // A library's sets: the status line says which, the bar follows
        // the set's tracks.
        if (step.work == Work::kLibrary) {
            sets_ = step.tracks;
            set_ = step.track;
            return;
        }
        if (step.track == 0 || step.track > kMaxTracks) return;
        int work = static_cast<int>(step.work);
        if (work_.exchange(work) != work) {
            for (uint32_t k = 0; k < kMaxTracks; ++k) done_[k] = total_[k] = 0;
        }
        tracks_ = step.tracks;
        total_[step.track - 1] = step.total;
        done_[step.track - 1] = step.done;
        current_ = step.track;
    }

    // The status line's text (128 bytes) and the bar's position as they
    // stand; in a library, after the set's number.
    void read(char* status, int* position) const {
        char track[128];
        readTrack(track, position);
        const char* parted = track[0] != '\0' ? ": " : "";
        if (set_ == 0) {
            formatText(status, 128, "%s", track);
        } else if (sets_ == 0) {
            formatText(status, 128, "Set %u%s%s", set_.load(), parted, track);
        } else {
            formatText(status, 128, "Set %u of %u%s%s", set_.load(), sets_.load(), parted, track);
        }
    }

private:
    void readTrack(char* status, int* position) const {
        Work work = static_cast<Work>(work_.load());
        uint32_t tracks = tracks_;
        uint64_t done = 0, whole = 0;
        uint32_t ended = 0;
        uint64_t share = 0;  // of kBarSteps * tracks
        for (uint32_t k = 0; k < tracks && k < kMaxTracks; ++k) {
            uint64_t trackDone = done_[k], trackTotal = total_[k];
            done += trackDone;
            whole += trackTotal;
            if (trackTotal > 0 && trackDone >= trackTotal) ++ended;
            if (trackTotal > 0) share += trackDone * kBarSteps / trackTotal;
        }
        char doneText[kGroupedNumberSize], wholeText[kGroupedNumberSize];
        *position = tracks > 0 ? static_cast<int>(share / tracks) : 0;
        // Nothing is told before the work's first step.
        if (tracks == 0) {
            status[0] = '\0';
            return;
        }
        switch (work) {
            case Work::kMeasuring:
                formatText(status, 128, "Measuring compressed track %u of %u", current_.load(), tracks);
                *position = tracks > 0 ? static_cast<int>(uint64_t(current_) * kBarSteps / tracks) : 0;
                return;
            case Work::kDecoding:
                formatGrouped(done, doneText);
                formatText(status, 128, "Decoding: %u of %u tracks done, %s bytes of audio", ended, tracks, doneText);
                return;
            case Work::kRepairing:
                // The bytes of the set's tracks repaired so far, of all of them.
                formatGrouped(done, doneText);
                formatGrouped(setBytes_, wholeText);
                formatText(status, 128, "Repairing track %u of %u: %s of %s bytes", current_.load(), tracks, doneText,
                           wholeText);
                *position = setBytes_ > 0 ? static_cast<int>(done * kBarSteps / setBytes_) : 0;
                return;
            case Work::kLibrary:
                status[0] = '\0';
                return;
            case Work::kExporting:
            case Work::kVerifying: {
                uint32_t k = current_ > 0 ? current_ - 1 : 0;
                formatGrouped(done_[k], doneText);
                formatGrouped(total_[k], wholeText);
                formatText(status, 128, "%s track %u of %u: %s of %s sectors",
                           work == Work::kExporting ? "Exporting" : "Comparing", current_.load(), tracks, doneText,
                           wholeText);
                return;
            }
        }
    }

    uint64_t setBytes_ = 0;
    std::atomic<int> work_{0};
    std::atomic<uint32_t> tracks_{0};
    std::atomic<uint32_t> current_{0};
    std::atomic<uint64_t> done_[kMaxTracks];
    std::atomic<uint64_t> total_[kMaxTracks];
    std::atomic<uint32_t> set_{0};
    std::atomic<uint32_t> sets_{0};
};

// The work on the thread, and what the controls were before it.
struct Running {
    WorkKind kind = WorkKind::kScan;
    ExportTarget target{};
    uint32_t repairLimit = 0;
    std::string dat;  // verify's DAT; empty for the built-in data
    char folder[kMaxPath] = {};
    int row = -1;  // a scan's title, chosen on the window's thread
    uint32_t limitBytes = 0;
    ScannedFolder scanned;
    bool wasOn[sizeof kControlsOffWhileRunning / sizeof kControlsOffWhileRunning[0]] = {};
    bool menuWasOn[sizeof kMenuOffWhileRunning / sizeof kMenuOffWhileRunning[0]] = {};
};

HANDLE workThread = nullptr;
Running running;
SetProgress progress;
bool closeWhenEnded = false;
// Set on the window's thread, read by the work between tracks.
std::atomic<bool> stopAsked{false};
char exitCaption[32] = "";

uint32_t runWork(HWND window, WorkWatch watch) {
    switch (running.kind) {
        case WorkKind::kScan:
            running.scanned = openScannedFolder(running.folder, running.row, running.limitBytes, watch);
            return 0;
        case WorkKind::kExport:
            return exportScannedSet(window, running.target, watch);
        case WorkKind::kVerify:
            return verifyScannedSet(window, running.dat, watch);
        case WorkKind::kRepair:
            break;
    }
    return repairScannedSet(window, running.repairLimit, DataCuts::kRefused, watch);
}

DWORD WINAPI workOnItsThread(LPVOID parameter) {
    HWND window = static_cast<HWND>(parameter);
    // Opening the sheet in the editor may go through the shell's COM objects.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    uint32_t failures = runWork(window, WorkWatch{&progress, &stopAsked});
    if (SUCCEEDED(com)) CoUninitialize();
    PostMessageA(window, kWorkEnded, failures, 0);
    return 0;
}

// While work runs its controls are off, and Stop has the focus, so that
// Tab, Enter and Escape reach it; then each control is as it was before,
// for the work's end to set.
void showWork(HWND window, bool shown) {
    for (size_t k = 0; k < sizeof kControlsOffWhileRunning / sizeof kControlsOffWhileRunning[0]; ++k) {
        HWND control = GetDlgItem(window, kControlsOffWhileRunning[k]);
        if (shown) running.wasOn[k] = IsWindowEnabled(control) != FALSE;
        EnableWindow(control, !shown && running.wasOn[k] ? TRUE : FALSE);
    }
    // The system menu's commands that start work, likewise.
    HMENU menu = GetSystemMenu(window, FALSE);
    for (size_t k = 0; k < sizeof kMenuOffWhileRunning / sizeof kMenuOffWhileRunning[0]; ++k) {
        UINT id = kMenuOffWhileRunning[k];
        if (shown) running.menuWasOn[k] = (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
        EnableMenuItem(menu, id, MF_BYCOMMAND | (!shown && running.menuWasOn[k] ? MF_ENABLED : MF_GRAYED));
    }
    HWND exit = GetDlgItem(window, IDC_EXIT);
    if (shown) GetWindowTextA(exit, exitCaption, sizeof exitCaption);
    SetWindowTextA(exit, shown ? kStopCaption : exitCaption);
    EnableWindow(exit, TRUE);
    if (shown) SetFocus(exit);
    ShowWindow(GetDlgItem(window, IDC_STATUS), shown ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(window, IDC_PROGRESS), shown ? SW_SHOW : SW_HIDE);
}

// Its callers see that no work runs before they set what is to run.
void startWork(HWND window, WorkKind kind) {
    running.kind = kind;
    stopAsked = false;
    progress.start(appState.selectedTitle >= 0 ? summarizeTitle(appState.selectedTitle).totalSize : 0);
    SetDlgItemTextA(window, IDC_STATUS, "");
    SendDlgItemMessageA(window, IDC_PROGRESS, PBM_SETRANGE32, 0, kBarSteps);
    SendDlgItemMessageA(window, IDC_PROGRESS, PBM_SETPOS, 0, 0);
    showWork(window, true);
    SetTimer(window, kViewTimer, kViewMilliseconds, nullptr);
    workThread = CreateThread(nullptr, 0, workOnItsThread, window, 0, nullptr);
    if (workThread == nullptr) {
        // No thread to spare: the work runs here, as it always could.
        finishBackgroundWork(window, runWork(window, WorkWatch{}));
    }
}

}  // namespace

void startBackgroundScan(HWND window, const char* folder) {
    if (workThread != nullptr) return;
    formatText(running.folder, sizeof running.folder, "%s", folder);
    running.row = appState.selectedTitle;
    running.limitBytes = appState.waveResizeLimitBytes;
    startWork(window, WorkKind::kScan);
}

void startBackgroundRepair(HWND window) {
    if (workThread != nullptr || !chooseRepairLimit(window, &running.repairLimit)) return;
    startWork(window, WorkKind::kRepair);
}

void askAndStartExport(HWND window) {
    if (workThread != nullptr || !chooseExportTarget(window, &running.target)) return;
    startWork(window, WorkKind::kExport);
}

void startBackgroundVerify(HWND window, const char* dat) {
    if (workThread != nullptr) return;
    running.dat = dat;
    startWork(window, WorkKind::kVerify);
}

void showWorkProgress(HWND window) {
    flushPaneText(appState.reportPane);
    char status[128];
    int position = 0;
    progress.read(status, &position);
    char shown[128] = "";
    GetDlgItemTextA(window, IDC_STATUS, shown, sizeof shown);
    if (std::strcmp(shown, status) != 0) SetDlgItemTextA(window, IDC_STATUS, status);
    SendDlgItemMessageA(window, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void finishBackgroundWork(HWND window, uint32_t failures) {
    if (workThread != nullptr) {
        WaitForSingleObject(workThread, INFINITE);
        CloseHandle(workThread);
        workThread = nullptr;
    }
    KillTimer(window, kViewTimer);
    showWorkProgress(window);  // where the work ended, however short it was
    showWork(window, false);
    if (closeWhenEnded) {
        closeWhenEnded = false;
        DestroyWindow(window);
        return;
    }
    switch (running.kind) {
        case WorkKind::kScan:
            finishScan(window, std::move(running.scanned));
            running.scanned = ScannedFolder();
            return;
        case WorkKind::kExport:
            // An export leaves the set as it was: Repair as before, Export for another device.
            SetFocus(GetDlgItem(window, IDC_EXPORT));
            return;
        case WorkKind::kVerify:
            // A verify changes nothing: every control as it was.
            SetFocus(GetDlgItem(window, IsWindowEnabled(GetDlgItem(window, IDC_EXPORT)) ? IDC_EXPORT : IDC_BROWSE));
            return;
        case WorkKind::kRepair:
            break;
    }
    // A failed repair may be tried again; after a good one there is nothing to
    // repair, and the set can be exported and verified.
    EnableWindow(GetDlgItem(window, IDC_REPAIR), failures > 0 ? TRUE : FALSE);
    EnableWindow(GetDlgItem(window, IDC_EXPORT), failures > 0 ? FALSE : TRUE);
    if (failures == 0) enableButton(window, Button::kVerify, true);
    SetFocus(GetDlgItem(window, failures > 0 ? IDC_REPAIR : IDC_BROWSE));
}

bool backgroundWorkRunning() { return workThread != nullptr; }

void stopWorkAtNextTrack(HWND window) {
    if (workThread == nullptr) return;
    stopAsked = true;
    // Asked once: the button waits, off, for the work to reach its next track.
    EnableWindow(GetDlgItem(window, IDC_EXIT), FALSE);
}

void closeWhenWorkEnds() {
    if (workThread != nullptr) closeWhenEnded = true;
}
