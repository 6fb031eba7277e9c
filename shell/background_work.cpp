#include "shell/background_work.h"

#include <commctrl.h>
#include <objbase.h>

#include "catalogue/title_summary.h"
#include "core/progress.h"
#include "report/grouped_number.h"
#include "core/text_format.h"
#include "resources/resource.h"
#include "shell/app_state.h"
#include "shell/window_commands.h"

namespace {

constexpr int kBarSteps = 1000;
constexpr int kControlsOffWhileRunning[] = {IDC_TITLES, IDC_BROWSE, IDC_REPAIR, IDC_EXPORT, IDC_ABOUT, IDC_EXIT};

// The work on the thread, and what the buttons were before it.
struct Running {
    bool exporting;
    ExportTarget target;
    bool repairWasOn;
};

HANDLE workThread = nullptr;
Running running{};

// How far the work is, on the status line and the bar. A repair is told by
// the bytes of the set's finished tracks; decoding (before a repair), the
// comparison of a data track with redump's dumps and the export (both in
// sectors) by the track at hand.
class BarProgress : public Progress {
public:
    BarProgress(HWND window, uint64_t setBytes) : window_(window), setBytes_(setBytes) {}

    void advance(const ProgressStep& step) override {
        bool wholeSet = step.work == Work::kRepairing;
        uint64_t done = wholeSet ? finishedBytes_ + step.done : step.done;
        uint64_t whole = wholeSet ? setBytes_ : step.total;
        if (wholeSet && step.done == step.total) finishedBytes_ += step.total;
        char doneText[kGroupedNumberSize], wholeText[kGroupedNumberSize], status[128];
        formatGrouped(done, doneText);
        formatGrouped(whole, wholeText);
        formatText(status, sizeof status, "%s track %u of %u: %s of %s %s", verbOf(step.work), step.track,
                   step.tracks, doneText, wholeText, wholeSet || step.work == Work::kDecoding ? "bytes" : "sectors");
        SetDlgItemTextA(window_, IDC_STATUS, status);
        uint64_t position = kBarSteps;
        if (!wholeSet && step.total > 0 && step.tracks > 0) {
            position = ((step.track - 1) * kBarSteps + step.done * kBarSteps / step.total) / step.tracks;
        } else if (wholeSet && setBytes_ > 0) {
            position = done * kBarSteps / setBytes_;
        }
        SendDlgItemMessageA(window_, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }

private:
    static const char* verbOf(Work work) {
        switch (work) {
            case Work::kDecoding:
                return "Decoding";
            case Work::kExporting:
                return "Exporting";
            case Work::kVerifying:
                return "Comparing";
            case Work::kRepairing:
                return "Repairing";
        }
        return "Repairing";
    }

    HWND window_;
    uint64_t setBytes_;
    uint64_t finishedBytes_ = 0;
};

uint32_t runWork(HWND window, Progress* progress) {
    if (running.exporting) return exportScannedSet(window, running.target, progress);
    return repairScannedSet(window, DataCuts::kRefused, progress);
}

DWORD WINAPI workOnItsThread(LPVOID parameter) {
    HWND window = static_cast<HWND>(parameter);
    // Opening the sheet in the editor may go through the shell's COM objects.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BarProgress progress(window, summarizeTitle(appState.selectedTitle).totalSize);
    uint32_t failures = runWork(window, &progress);
    if (SUCCEEDED(com)) CoUninitialize();
    PostMessageA(window, kWorkEnded, failures, 0);
    return 0;
}

void showWork(HWND window, bool shown) {
    for (int id : kControlsOffWhileRunning) EnableWindow(GetDlgItem(window, id), shown ? FALSE : TRUE);
    ShowWindow(GetDlgItem(window, IDC_STATUS), shown ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(window, IDC_PROGRESS), shown ? SW_SHOW : SW_HIDE);
}

// Its callers see that no work runs before they set what is to run.
void startWork(HWND window) {
    running.repairWasOn = IsWindowEnabled(GetDlgItem(window, IDC_REPAIR)) != FALSE;
    SetDlgItemTextA(window, IDC_STATUS, "");
    SendDlgItemMessageA(window, IDC_PROGRESS, PBM_SETRANGE32, 0, kBarSteps);
    SendDlgItemMessageA(window, IDC_PROGRESS, PBM_SETPOS, 0, 0);
    showWork(window, true);
    workThread = CreateThread(nullptr, 0, workOnItsThread, window, 0, nullptr);
    if (workThread == nullptr) {
        // No thread to spare: the work runs here, as it always could.
        finishBackgroundWork(window, runWork(window, nullptr));
    }
}

}  // namespace

void startBackgroundRepair(HWND window) {
    if (workThread != nullptr) return;
    running.exporting = false;
    startWork(window);
}

void askAndStartExport(HWND window) {
    if (workThread != nullptr || !chooseExportTarget(window, &running.target)) return;
    running.exporting = true;
    startWork(window);
}

void finishBackgroundWork(HWND window, uint32_t failures) {
    if (workThread != nullptr) {
        WaitForSingleObject(workThread, INFINITE);
        CloseHandle(workThread);
        workThread = nullptr;
    }
    showWork(window, false);
    if (running.exporting) {
        // An export leaves the set as it was: Repair as before, Export for another device.
        EnableWindow(GetDlgItem(window, IDC_REPAIR), running.repairWasOn ? TRUE : FALSE);
        SetFocus(GetDlgItem(window, IDC_EXPORT));
        return;
    }
    // A failed repair may be tried again; after a good one there is nothing to
    // repair, and the set can be exported.
    EnableWindow(GetDlgItem(window, IDC_REPAIR), failures > 0 ? TRUE : FALSE);
    EnableWindow(GetDlgItem(window, IDC_EXPORT), failures > 0 ? FALSE : TRUE);
    SetFocus(GetDlgItem(window, failures > 0 ? IDC_REPAIR : IDC_BROWSE));
}

bool backgroundWorkRunning() { return workThread != nullptr; }
