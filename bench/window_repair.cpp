// Repairs one set through the Windows program's own window, as a user does
// it: the title chosen in the list, the set's folder scanned, Repair, the
// work on its thread with the status line and the bar; it ends when the
// repair has (the sheet's Notepad window closed). It times nothing itself:
// window_bench times it as a whole process beside the command line's repair.
//
// Usage: window_repair.exe ROW FOLDER   (exit 0 when the set was repaired)
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "core/limits.h"
#include "resources/resource.h"
#include "shell/app_state.h"
#include "shell/background_work.h"
#include "shell/main_window.h"
#include "shell/settings_file.h"
#include "shell/window_commands.h"

namespace {

// The program's own message loop, until the work on its thread has ended.
void runUntilTheWorkEnds(HWND window) {
    while (backgroundWorkRunning()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (handledByMainWindow(window, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::strlen(argv[2]) + 2 > kMaxPath) return 2;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    appState.appInstance = instance;
    if (!registerMainWindowClass(instance) || !deriveSettingsPath()) return 2;
    HWND window = createMainWindow(instance);
    if (window == nullptr) return 2;
    appState.mainWindow = window;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    HWND titles = GetDlgItem(window, IDC_TITLES);
    SendMessageA(titles, CB_SETCURSEL, std::atoi(argv[1]), 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_TITLES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(titles));
    // The folder as a dropped folder reaches the scan: ending in the separator.
    char path[kMaxPath];
    std::strcpy(path, argv[2]);
    std::strcat(path, "\\");
    if (beginScan(window, FileChoice::kChosen, path)) startBackgroundScan(window, path);
    runUntilTheWorkEnds(window);
    if (!IsWindowEnabled(GetDlgItem(window, IDC_REPAIR))) return 1;
    SendMessageA(window, WM_COMMAND, IDC_REPAIR, 0);
    runUntilTheWorkEnds(window);
    bool repaired = IsWindowEnabled(GetDlgItem(window, IDC_EXPORT)) != FALSE;
    for (int i = 0; repaired && i < 100; ++i) {
        HWND notepad = FindWindowA("Notepad", nullptr);
        if (notepad != nullptr) {
            PostMessageA(notepad, WM_CLOSE, 0, 0);
            break;
        }
        Sleep(50);
    }
    DestroyWindow(window);
    return repaired ? 0 : 1;
}
