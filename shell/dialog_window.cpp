// The Windows program's side of the window seam: the real main dialog.
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstring>

#include "shell/window.h"
#include "resources/resource.h"

namespace {

HWND windowOf(WindowHandle handle) { return static_cast<HWND>(handle); }

}  // namespace

void setPaneText(WindowHandle mainWindow, const char* text) { SetDlgItemTextA(windowOf(mainWindow), IDC_REPORT, text); }

void appendPaneText(WindowHandle reportPane, const char* text) {
    HWND pane = windowOf(reportPane);
    SendMessageA(pane, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageA(pane, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(pane, EM_SCROLLCARET, 0, 0);
}

void enableButton(WindowHandle mainWindow, Button button, bool enabled) {
    int controlId = button == Button::kBrowse ? IDC_BROWSE : IDC_REPAIR;
    EnableWindow(GetDlgItem(windowOf(mainWindow), controlId), enabled ? TRUE : FALSE);
}

int selectedTitleIndex(WindowHandle mainWindow) {
    LRESULT index = SendDlgItemMessageA(windowOf(mainWindow), IDC_TITLES, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void repaintNow(WindowHandle mainWindow) { UpdateWindow(windowOf(mainWindow)); }

bool chooseTrackFile(WindowHandle owner, const char* dialogTitle, char* path, const char* filter) {
    char chosen[kMaxPath] = "";
    OPENFILENAMEA dialog;
    std::memset(&dialog, 0, sizeof dialog);
    // The record's earlier, shorter form: no places bar and no extra flags.
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = windowOf(owner);
    dialog.hInstance = static_cast<HINSTANCE>(appState.appInstance);
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = sizeof chosen;
    dialog.lpstrInitialDir = path;
    dialog.lpstrTitle = dialogTitle;
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN |
                   OFN_NONETWORKBUTTON | OFN_LONGNAMES;
    dialog.lpstrDefExt = "ISO";
    if (!GetOpenFileNameA(&dialog)) return false;
    std::memcpy(path, chosen, sizeof chosen);
    return true;
}

void openInTextEditor(WindowHandle owner, const char* fileName, const char* folder) {
    ShellExecuteA(windowOf(owner), "open", "notepad", fileName, folder, SW_SHOWNORMAL);
}

void showErrorBox(const char* text) { MessageBoxA(nullptr, text, "Error", MB_ICONERROR | MB_OK); }
