#include "shell/background_repair.h"

#include <commctrl.h>
#include <objbase.h>

#include "catalogue/title_summary.h"
#include "core/progress.h"
#include "report/grouped_number.h"
#include "report/text_format.h"
#include "resources/resource.h"
#include "shell/app_state.h"
#include "shell/window_commands.h"

namespace {

constexpr int kBarSteps = 1000;
constexpr int kControlsOffWhileRunning[] = {IDC_TITLES, IDC_BROWSE, IDC_REPAIR, IDC_ABOUT, IDC_EXIT};

HANDLE repairThread = nullptr;

// How far the repair is, on the status line and the bar. Decoding compressed
// tracks comes first, told by the track being decoded (its size is known only
// as its WAV file); the repair then by the bytes of the set's finished tracks.
class BarProgress : public Progress {
public:
    BarProgress(HWND window, uint64_t setBytes) : window_(window), setBytes_(setBytes) {}

    void advance(const ProgressStep& step) override {
        bool decoding = step.work == Work::kDecoding;
        uint64_t done = decoding ? step.done : finishedBytes_ + step.done;
        uint64_t whole = decoding ? step.total : setBytes_;
        if (!decoding && step.done == step.total) finishedBytes_ += step.total;
        char doneText[kGroupedNumberSize], wholeText[kGroupedNumberSize], status[128];
        formatGrouped(done, doneText);
        formatGrouped(whole, wholeText);
        formatText(status, sizeof status, "%s track %u of %u: %s of %s bytes", decoding ? "Decoding" : "Repairing",
                   step.track, step.tracks, doneText, wholeText);
        SetDlgItemTextA(window_, IDC_STATUS, status);
        uint64_t position = kBarSteps;
        if (decoding && step.total > 0 && step.tracks > 0) {
            position = ((step.track - 1) * kBarSteps + step.done * kBarSteps / step.total) / step.tracks;
        } else if (!decoding && setBytes_ > 0) {
            position = done * kBarSteps / setBytes_;
        }
        SendDlgItemMessageA(window_, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }

private:
    HWND window_;
    uint64_t setBytes_;
    uint64_t finishedBytes_ = 0;
};

DWORD WINAPI repairOnItsThread(LPVOID parameter) {
    HWND window = static_cast<HWND>(parameter);
    // Opening the sheet in the editor may go through the shell's COM objects.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BarProgress progress(window, summarizeTitle(appState.selectedTitle).totalSize);
    uint32_t failures = repairScannedSet(window, DataCuts::kRefused, &progress);
    if (SUCCEEDED(com)) CoUninitialize();
    PostMessageA(window, kRepairEnded, failures, 0);
    return 0;
}

void showWork(HWND window, bool running) {
    for (int id : kControlsOffWhileRunning) EnableWindow(GetDlgItem(window, id), running ? FALSE : TRUE);
    ShowWindow(GetDlgItem(window, IDC_STATUS), running ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(window, IDC_PROGRESS), running ? SW_SHOW : SW_HIDE);
}

}  // namespace

void startBackgroundRepair(HWND window) {
    if (repairThread != nullptr) return;
    SetDlgItemTextA(window, IDC_STATUS, "");
    SendDlgItemMessageA(window, IDC_PROGRESS, PBM_SETRANGE32, 0, kBarSteps);
    SendDlgItemMessageA(window, IDC_PROGRESS, PBM_SETPOS, 0, 0);
    showWork(window, true);
    repairThread = CreateThread(nullptr, 0, repairOnItsThread, window, 0, nullptr);
    if (repairThread == nullptr) {
        // No thread to spare: the repair runs here, as it always could.
        finishBackgroundRepair(window, repairScannedSet(window));
    }
}

void finishBackgroundRepair(HWND window, uint32_t failures) {
    if (repairThread != nullptr) {
        WaitForSingleObject(repairThread, INFINITE);
        CloseHandle(repairThread);
        repairThread = nullptr;
    }
    showWork(window, false);
    // A failed repair may be tried again; after a good one there is nothing to repair.
    EnableWindow(GetDlgItem(window, IDC_REPAIR), failures > 0 ? TRUE : FALSE);
    SetFocus(GetDlgItem(window, failures > 0 ? IDC_REPAIR : IDC_BROWSE));
}

bool backgroundRepairRunning() { return repairThread != nullptr; }
