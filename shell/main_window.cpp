#include "shell/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "catalogue/title_table.h"
#include "shell/app_state.h"
#include "resources/resource.h"
#include "shell/about_box.h"
#include "shell/background_work.h"
#include "shell/settings_file.h"
#include "shell/window_commands.h"
#include "shell/window_layout.h"
#include "shell/window_texts.h"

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

// The timer that ends a typing in the title list; the work's view has its own.
constexpr UINT_PTR kTypingTimer = 2;

// Whether this window saw Escape go down: only then does its release close
// the program. The release of an Escape that closed the file dialog reaches
// this window once the dialog is gone, and must not end the program (and
// the report with it).
bool escapeWentDownHere = false;

// The size the window opens with, which is also the smallest it can be made:
// the template's, or more where its texts need it at this DPI and font.
SIZE openingSize{0, 0};

// The control that had the focus when the window was last left, to have it
// again when the window is back (after a file dialog, or Notepad).
HWND focusWhenLeft = nullptr;

bool askedYes(HWND window, const char* question) {
    return MessageBoxA(window, question, "Trackmend", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// One rule for every way of closing but Exit (Escape, wherever the focus
// is; the close box; Alt+F4): a report that would be lost is asked about
// first, and work under way is never left half done: the window closes at
// the work's next track or at its end, as the user answers. A question
// answered after the work ended still closes.
void askToClose(HWND window) {
    if (backgroundWorkRunning()) {
        // Cancel, the answer a key press gives, leaves both the work and the window as they are.
        int answer = MessageBoxA(window, kStopAndCloseQuestion, "Trackmend",
                                 MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
        if (answer == IDCANCEL) return;
        if (backgroundWorkRunning()) {
            if (answer == IDYES) stopWorkAtNextTrack(window);
            closeWhenWorkEnds();
            return;
        }
    } else if (appState.reportShown && !askedYes(window, kCloseQuestion)) {
        return;
    }
    if (IsWindow(window)) DestroyWindow(window);
}

// A command of the system menu that is off is not carried out, however it
// arrives.
bool menuItemOff(HWND window, UINT id) {
    return (GetMenuState(GetSystemMenu(window, FALSE), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// Escape while work runs asks whether to stop it, as the Stop button that
// has the focus would; otherwise it closes, as every way of closing does.
void escapePressed(HWND window) {
    if (!backgroundWorkRunning()) {
        askToClose(window);
        return;
    }
    if (askedYes(window, kStopQuestion)) stopWorkAtNextTrack(window);
}

// The title list finds a title by what is typed in it (typeInTitleList);
// over a report the title is chosen when the typing pauses, ends with
// Enter, or the list is left.
LRESULT CALLBACK titleListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    HWND window = GetParent(list);
    switch (message) {
        case WM_CHAR: {
            if (wParam < ' ' && wParam != '\b') break;
            if (!typeInTitleList(window, static_cast<char>(wParam), static_cast<uint32_t>(GetTickCount()))) {
                MessageBeep(MB_OK);
            }
            if (appState.titleTyping.pending) SetTimer(window, kTypingTimer, kTypingPauseMilliseconds, nullptr);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam != VK_RETURN || !appState.titleTyping.pending) break;
            KillTimer(window, kTypingTimer);
            endTitleTyping(window);
            return 0;
        case WM_KILLFOCUS:
            KillTimer(window, kTypingTimer);
            endTitleTyping(window);
            break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// Enter presses the button that has the focus, as in any dialog: the
// dialog manager asks this window which button that is.
LRESULT focusedButton(HWND window) {
    HWND focus = GetFocus();
    if (focus == nullptr || GetParent(focus) != window) return 0;
    int id = GetDlgCtrlID(focus);
    bool button = id == IDC_BROWSE || id == IDC_REPAIR || id == IDC_EXPORT || id == IDC_ABOUT || id == IDC_EXIT;
    return button ? MAKELRESULT(id, DC_HASDEFID) : 0;
}

// The title list holds titles only, so that the title shown is always the
// one used; its face shows the prompt while none is chosen.
void drawTitleEntry(HWND window, const DRAWITEMSTRUCT& item) {
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    char text[kMaxPath] = "";
    if (item.itemID != static_cast<UINT>(-1)) {
        SendDlgItemMessageA(window, IDC_TITLES, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    } else if ((item.itemState & ODS_COMBOBOXEDIT) != 0) {
        std::strcpy(text, kTitlePrompt);
    }
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkMode(item.hDC, TRANSPARENT);
    RECT area = item.rcItem;
    area.left += 2;
    DrawTextA(item.hDC, text, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
}

// An entry as high as a line of the dialog's font.
void measureTitleEntry(HWND window, MEASUREITEMSTRUCT* item) {
    RECT line{0, 0, 0, 10};
    MapDialogRect(window, &line);
    item->itemHeight = static_cast<UINT>(line.bottom);
}

// A track file or a set's folder dropped on the window is scanned as if
// Browse had chosen it, whenever no work runs; before a title is chosen the
// scan finds the title the files fit.
void scanDroppedFile(HWND window, HDROP drop) {
    std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    DragQueryFileW(drop, 0, &path[0], static_cast<UINT>(path.size()));
    DragFinish(drop);
    path.resize(path.size() - 1);
    if (backgroundWorkRunning() || path.empty()) return;
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        path.back() != L'\\') {
        path += L'\\';
    }
    char chosen[kMaxPath];
    if (beginScan(window, narrowPath(path.c_str(), chosen), chosen)) startBackgroundScan(window, chosen);
}

}  // namespace

bool handledByMainWindow(HWND window, MSG* message) {
    // Alt+F4 closes from whatever control has the focus: the title list
    // would take it for its own F4 and swallow it.
    if (message->message == WM_SYSKEYDOWN && message->wParam == VK_F4 && IsChild(window, message->hwnd)) {
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    return IsDialogMessageA(window, message) != FALSE;
}

bool registerMainWindowClass(HINSTANCE instance) {
    // Loads common controls 6, which the manifest names, before the first of them is made.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = 0;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_APP));
    // The title bar's icon drawn at its own size (24 pixels at 144 DPI), not
    // the large one scaled down.
    windowClass.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kClassName;
    return RegisterClassExA(&windowClass) != 0;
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
    appState.reportPane = GetDlgItem(window, IDC_REPORT);
    // The pane's own limit of 30,000 characters would cut a long repair's
    // report before its summary.
    SendDlgItemMessageA(window, IDC_REPORT, EM_SETLIMITTEXT, 0, 0);
    openingSize = smallestMainWindowSize(window);
    restoreWindowPosition(window, openingSize);
    layOutMainWindow(window);
    readWaveResizeLimit();
    if (HMENU systemMenu = GetSystemMenu(window, FALSE)) {
        AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(systemMenu, MF_STRING, IDM_ABOUT, "&About Trackmend...");
        // Commands the buttons' row has no room for: a folder opened as a
        // set's or a library's, and verify against redump's checksums.
        AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(systemMenu, MF_STRING, IDM_OPEN_FOLDER, "Open a &folder (a set or a library)...");
        AppendMenuA(systemMenu, MF_STRING | MF_GRAYED, IDM_VERIFY, "&Verify against the built-in data");
        AppendMenuA(systemMenu, MF_STRING | MF_GRAYED, IDM_VERIFY_DAT, "Verify against a &DAT...");
    }
    applyLastPath();
    DragAcceptFiles(window, TRUE);
    SetWindowSubclass(GetDlgItem(window, IDC_TITLES), titleListProc, 0, 0);
    return 1;  // the system puts the focus on the first tab stop, the title list
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return initMainDialog(window);
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_BROWSE: {
                    char folder[kMaxPath];
                    if (beginScan(window, chooseTrackFolder(window, folder), folder)) startBackgroundScan(window, folder);
                    return 0;
                }
                case IDC_REPAIR:
                    startBackgroundRepair(window);
                    return 0;
                case IDC_EXPORT:
                    askAndStartExport(window);
                    return 0;
                case IDC_ABOUT:
                    showAboutBox();
                    return 0;
                case IDCANCEL:
                    escapePressed(window);
                    return 0;
                case IDC_EXIT:
                    // While work runs, the button stops it.
                    if (backgroundWorkRunning()) {
                        stopWorkAtNextTrack(window);
                    } else {
                        DestroyWindow(window);
                    }
                    return 0;
                case IDC_TITLES:
                    if (HIWORD(wParam) == CBN_CLOSEUP) {
                        KillTimer(window, kTypingTimer);
                        endTitleTyping(window);
                        return 0;
                    }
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
            switch (LOWORD(wParam)) {
                case IDM_ABOUT:
                    showAboutBox();
                    return 0;
                case IDM_OPEN_FOLDER: {
                    if (backgroundWorkRunning()) return 0;
                    char folder[kMaxPath];
                    FileChoice choice = chooseSetOrLibraryFolder(window, folder);
                    if (beginScan(window, choice, folder)) startBackgroundScan(window, folder);
                    return 0;
                }
                case IDM_VERIFY:
                    if (menuItemOff(window, IDM_VERIFY)) return 0;
                    startBackgroundVerify(window, "");
                    return 0;
                case IDM_VERIFY_DAT: {
                    if (backgroundWorkRunning() || menuItemOff(window, IDM_VERIFY_DAT)) return 0;
                    char dat[kMaxPath];
                    if (chooseDatFile(window, dat) == FileChoice::kChosen) startBackgroundVerify(window, dat);
                    return 0;
                }
            }
            break;
        case WM_KEYDOWN:
            if (LOWORD(wParam) != VK_ESCAPE) break;
            escapeWentDownHere = true;
            return 0;
        case WM_KEYUP:
            if (LOWORD(wParam) != VK_ESCAPE || !escapeWentDownHere) break;
            escapeWentDownHere = false;
            escapePressed(window);
            return 0;
        case DM_GETDEFID:
            return focusedButton(window);
        case WM_SIZE:
            // Sizes come from the template before the controls are made. The
            // controls are moved together, then the whole window is painted
            // again: texts wrapped anew and controls moved leave their old
            // pixels behind otherwise.
            if (openingSize.cx == 0) return 0;
            layOutMainWindow(window);
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && GetParent(focus) == window) focusWhenLeft = focus;
            } else if (focusWhenLeft != nullptr && IsWindow(focusWhenLeft) && IsWindowEnabled(focusWhenLeft)) {
                SetFocus(focusWhenLeft);
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == kTypingTimer) {
                KillTimer(window, kTypingTimer);
                endTitleTyping(window);
                return 0;
            }
            showWorkProgress(window);
            return 0;
        case WM_GETMINMAXINFO:
            if (openingSize.cx == 0) break;
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {openingSize.cx, openingSize.cy};
            return 0;
        case WM_DROPFILES:
            scanDroppedFile(window, reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_MEASUREITEM:
            if (wParam != IDC_TITLES) break;
            measureTitleEntry(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            if (wParam != IDC_TITLES) break;
            drawTitleEntry(window, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CLOSE:
            askToClose(window);
            return 0;
        case kWorkEnded:
            finishBackgroundWork(window, static_cast<uint32_t>(wParam));
            return 0;
        case WM_DESTROY:
            saveWindowPosition(window, openingSize);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
