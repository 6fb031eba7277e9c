#include "shell/about_box.h"

#include "shell/app_state.h"
#include "resources/resource.h"

namespace {

const char kCredits[] =
    "Trackmend repairs PC Engine / TurboGrafx CD-ROM images kept as ISO/WAV track\r\n"
    "file sets: it brings every track file to the exact size of the disc's table\r\n"
    "of contents and writes a CUE sheet for the set.\r\n"
    "\r\n"
    "Track sizes: the PC Engine CD TOC database of 2005 (501 TOCs, compiled by Ki\r\n"
    "with TOCs from the Necstasy PC-Engine & PC-FX TOC database).\r\n"
    "\r\n"
    "Trackmend is written by the Trackmend developers.";

void centreOver(HWND box, HWND owner) {
    RECT outer, inner;
    GetWindowRect(owner, &outer);
    GetWindowRect(box, &inner);
    int width = inner.right - inner.left;
    int height = inner.bottom - inner.top;
    int x = outer.left + ((outer.right - outer.left) - width) / 2;
    int y = outer.top + ((outer.bottom - outer.top) - height) / 2;
    MoveWindow(box, x, y, width, height, FALSE);
}

void closeBox(HWND box, WPARAM result) {
    EndDialog(box, static_cast<INT_PTR>(result));
    SetFocus(static_cast<HWND>(appState.reportPane));
}

}  // namespace

void showAboutBox() {
    DialogBoxParamA(static_cast<HINSTANCE>(appState.appInstance), MAKEINTRESOURCEA(IDD_ABOUT),
                    static_cast<HWND>(appState.mainWindow), aboutDialogProc, 0);
}

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            centreOver(dialog, static_cast<HWND>(appState.mainWindow));
            SetDlgItemTextA(dialog, IDC_ABOUT_TEXT, kCredits);
            return TRUE;
        case WM_COMMAND:
            // Escape arrives as IDCANCEL; a user expects it to close the box.
            if (LOWORD(wParam) == IDC_ABOUT_OK || LOWORD(wParam) == IDCANCEL) {
                closeBox(dialog, wParam);
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            closeBox(dialog, wParam);
            return FALSE;
        default:
            return FALSE;
    }
}
