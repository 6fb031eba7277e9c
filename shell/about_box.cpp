#include "shell/about_box.h"

#include "shell/app_state.h"
#include "resources/resource.h"
#include "shell/window_layout.h"
#include "shell/work_area.h"

namespace {

// Paragraphs only: the field wraps the lines at its width, whatever the font.
const char kCredits[] =
    "Trackmend repairs PC Engine / TurboGrafx CD-ROM images kept as ISO/WAV track "
    "file sets: it brings every track file to the exact size of the disc's table "
    "of contents and writes a CUE sheet for the set.\r\n"
    "\r\n"
    "Track sizes: the PC Engine CD TOC database of 2005 (501 TOCs, compiled by Ki "
    "with TOCs from the Necstasy PC-Engine & PC-FX TOC database).\r\n"
    "\r\n"
    "redump.org's checksums of the discs: libretro-database's DAT (CC BY-SA 4.0) and "
    "a list of every track file of 2020 (GPL-3.0).\r\n"
    "\r\n"
    "Trackmend is written by the Trackmend developers. It is free software under the "
    "GNU General Public License, version 3 as it carries the audio tracks' checksums, "
    "and comes with no warranty.";

// The credits' field as tall as their lines need in its font, and the box
// with it: fonts differ from system to system and with the DPI.
void fitCredits(HWND box) {
    HWND credits = GetDlgItem(box, IDC_ABOUT_TEXT);
    RECT field;
    GetClientRect(credits, &field);
    RECT margins{};
    SendMessageA(credits, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&margins));
    int needed = heightOfText(credits, margins.right - margins.left) + (field.bottom - (margins.bottom - margins.top));
    int more = needed - field.bottom;
    if (more <= 0) return;
    RECT frame, outer;
    GetWindowRect(credits, &frame);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&frame), 2);
    MoveWindow(credits, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top + more, FALSE);
    GetWindowRect(box, &outer);
    MoveWindow(box, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top + more, FALSE);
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
            SetDlgItemTextA(dialog, IDC_ABOUT_TEXT, kCredits);
            fitCredits(dialog);
            centreOver(dialog, static_cast<HWND>(appState.mainWindow));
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
