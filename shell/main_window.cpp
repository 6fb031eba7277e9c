#include "shell/main_window.h"

#include "catalogue/title_table.h"
#include "shell/app_state.h"
#include "resources/resource.h"
#include "shell/about_box.h"
#include "shell/settings_file.h"
#include "shell/window_commands.h"

namespace {

const char kClassName[] = "TrackmendClass";

const char kInstructions[] =
    "** Instructions: Select a game title that corresponds to your ISO/WAV file set to repair from the drop "
    "down box. Next, click Browse to find the folder containing the ISO and decoded WAV files, pick any ISO "
    "or WAV file, click open, then press the Repair button to begin the process. The filenames MUST be the "
    "same length and named in sequential order such as Track-01.wav, Track-02.iso...Track-32.iso, etc. As a "
    "special plus, a new CUE file will be generated for you.";

const char kNote[] =
    "Note: This program currently supports repair attempts for 501 PC Engine/TG-16 CD-ROM games. Its purpose "
    "is mainly to deal with the flaws of ISO/MP3 archives since a MP3 decoder doesn't restore the wave file's "
    "original size after decoding. This is why they're so error prone. Afterwards, your image should work "
    "better and pass MagicEngine's TOC verification test also.";

const char kTitlePrompt[] = "Click the dropdown arrow to your right to select a game for repair.";

// Whether this window saw Escape go down: only then does its release close
// the program. The release of an Escape that closed the file dialog reaches
// this window once the dialog is gone, and must not end the program (and
// the report with it).
bool escapeWentDownHere = false;

}  // namespace

bool registerMainWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_APP));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0;
}

// The template names the program's own class, so mainWindowProc receives every
// message of the dialog; it is handed over as the dialog procedure as well.
HWND createMainWindow(HINSTANCE instance) {
    return CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                              reinterpret_cast<DLGPROC>(reinterpret_cast<void*>(mainWindowProc)), 0);
}

INT_PTR initMainDialog(HWND window) {
    SetDlgItemTextA(window, IDC_INSTRUCTIONS, kInstructions);
    SetDlgItemTextA(window, IDC_NOTE, kNote);
    for (int row = 0; row < kTitleCount; ++row) {
        SendDlgItemMessageA(window, IDC_TITLES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(titleOf(row)));
    }
    SetDlgItemTextA(window, IDC_TITLES, kTitlePrompt);
    appState.reportPane = GetDlgItem(window, IDC_REPORT);
    // The pane's own limit of 30,000 characters would cut a long repair's
    // report before its summary.
    SendDlgItemMessageA(window, IDC_REPORT, EM_SETLIMITTEXT, 0, 0);
    restoreWindowPosition(window);
    readWaveResizeLimit();
    if (HMENU systemMenu = GetSystemMenu(window, FALSE)) {
        AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(systemMenu, MF_STRING, IDM_ABOUT, "&About Trackmend...");
    }
    applyLastPath();
    return 1;  // the system puts the focus on the first tab stop, the title list
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return initMainDialog(window);
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_BROWSE:
                    scanTrackFolder(window);
                    return 0;
                case IDC_REPAIR:
                    repairScannedSet(window);
                    return 0;
                case IDC_ABOUT:
                    showAboutBox();
                    return 0;
                case IDCANCEL:
                case IDC_EXIT:
                    DestroyWindow(window);
                    return 0;
                case IDC_TITLES:
                    if (HIWORD(wParam) != CBN_SELCHANGE) break;
                    showTitleSpecification(window);
                    return 0;
            }
            break;
        case WM_NEXTDLGCTL: {
            // The dialog manager asks the dialog itself to move the focus for
            // Tab; this procedure stands in for the default dialog procedure.
            HWND next = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                            : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
            if (next != nullptr) SetFocus(next);
            return 0;
        }
        case WM_SYSCOMMAND:
            if (LOWORD(wParam) != IDM_ABOUT) break;
            showAboutBox();
            return 0;
        case WM_KEYDOWN:
            if (LOWORD(wParam) != VK_ESCAPE) break;
            escapeWentDownHere = true;
            return 0;
        case WM_KEYUP:
            if (LOWORD(wParam) != VK_ESCAPE || !escapeWentDownHere) break;
            escapeWentDownHere = false;
            DestroyWindow(window);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            saveWindowPosition(window);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
