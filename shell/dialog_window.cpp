// The Windows program's side of the window seam: the real main dialog.
#include <windows.h>
#include <cderr.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "catalogue/device_layouts.h"
#include "platform/programs.h"
#include "platform/win32/wide_text.h"
#include "report/device_words.h"
#include "shell/main_window.h"
#include "shell/window.h"
#include "shell/window_texts.h"
#include "shell/work_area.h"
#include "resources/resource.h"

namespace {

HWND windowOf(WindowHandle handle) { return static_cast<HWND>(handle); }

// A button that is neither Browse nor Repair falls through to Export, so a new Button value needs
// its own case here.
int controlOf(Button button) {
    return button == Button::kBrowse ? IDC_BROWSE : button == Button::kRepair ? IDC_REPAIR : IDC_EXPORT;
}

// The system menu's commands that verify what was opened.
void enableVerify(HWND window, bool enabled) {
    HMENU menu = GetSystemMenu(window, FALSE);
    UINT state = MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, IDM_VERIFY, state);
    EnableMenuItem(menu, IDM_VERIFY_DAT, state);
}

// What the export dialog is asked and answers.
struct ExportChoice {
    int device;
    char* folder;
    const ExportFolderReason& reason;
};

// The device of the list's chosen entry (the list leaves out what cannot be
// made here), or -1.
int chosenDevice(HWND dialog) {
    LRESULT entry = SendDlgItemMessageA(dialog, IDC_EXPORT_DEVICE, CB_GETCURSEL, 0, 0);
    if (entry == CB_ERR) return -1;
    // The entry's position is not the device's index once a layout has been left out: if layout 1
    // is skipped, layout 2 sits at entry 1, and its item data still says 2.
    return static_cast<int>(SendDlgItemMessageA(dialog, IDC_EXPORT_DEVICE, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
}

void showDeviceRule(HWND dialog) {
    int device = chosenDevice(dialog);
    if (device < 0) return;
    SetDlgItemTextA(dialog, IDC_EXPORT_RULE, deviceWords(kDeviceLayouts[device]).rule);
}

// The picker has no field for a starting folder, so it is selected from here once the picker's
// window exists. TRUE says that start is a path string, not an item ID list.
int CALLBACK startInFolder(HWND picker, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED) SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

// The folder typed, or the nearest one above it that is there: the picker
// opens at its root for a folder that is not.
std::wstring nearestFolderThere(const char* typed) {
    std::wstring path = wideFromSystem(typed, std::strlen(typed) + 1);
    path.resize(std::wcslen(path.c_str()));
    while (!path.empty()) {
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) break;
        while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
        size_t separator = path.find_last_of(L"\\/");
        path.resize(separator == std::wstring::npos ? 0 : separator + 1);
    }
    return path;
}

// The system's folder picker, opened at the folder typed; the folder chosen
// replaces it, where this program can write to its path.
void browseForExportFolder(HWND dialog) {
    char typed[kMaxPath] = "";
    GetDlgItemTextA(dialog, IDC_EXPORT_FOLDER, typed, kMaxPath);
    std::wstring start = nearestFolderThere(typed);
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    BROWSEINFOW browse{};
    browse.hwndOwner = dialog;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = startInFolder;
    browse.lParam = reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (chosen != nullptr) {
        std::wstring path(32768, L'\0');
        char folder[kMaxPath];
        if (SHGetPathFromIDListEx(chosen, &path[0], static_cast<DWORD>(path.size()), GPFIDL_DEFAULT) &&
            narrowPath(path.c_str(), folder) == FileChoice::kChosen) {
            SetDlgItemTextA(dialog, IDC_EXPORT_FOLDER, folder);
        } else {
            MessageBoxA(dialog, kExportFolderUnusable, "Trackmend", MB_OK | MB_ICONWARNING);
        }
        CoTaskMemFree(chosen);
    }
    if (SUCCEEDED(com)) CoUninitialize();
}

INT_PTR CALLBACK exportDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* choice = reinterpret_cast<ExportChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            choice = reinterpret_cast<ExportChoice*>(lParam);
            // A device whose form needs chdman is offered only where chdman can run.
            bool chdman = programIsFound("chdman");
            LRESULT chosen = 0;
            for (uint32_t d = 0; d < kDeviceLayoutCount; ++d) {
                if (kDeviceLayouts[d].format == ImageFormat::kChd && !chdman) continue;
                std::string entry = std::string(kDeviceLayouts[d].name) + " - " + deviceWords(kDeviceLayouts[d]).device;
                LRESULT added =
                    SendDlgItemMessageA(dialog, IDC_EXPORT_DEVICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
                SendDlgItemMessageA(dialog, IDC_EXPORT_DEVICE, CB_SETITEMDATA, static_cast<WPARAM>(added), d);
                if (static_cast<int>(d) == choice->device) chosen = added;
            }
            SetDlgItemTextA(dialog, IDC_EXPORT_NOTE, chdman ? "" : kChdmanMissing);
            SendDlgItemMessageA(dialog, IDC_EXPORT_DEVICE, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
            SendDlgItemMessageA(dialog, IDC_EXPORT_FOLDER, EM_SETLIMITTEXT, kMaxPath - 1, 0);
            SetDlgItemTextA(dialog, IDC_EXPORT_FOLDER, choice->folder);
            showDeviceRule(dialog);
            centreOver(dialog, GetWindow(dialog, GW_OWNER));
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_EXPORT_DEVICE:
                    if (HIWORD(wParam) == CBN_SELCHANGE) showDeviceRule(dialog);
                    return TRUE;
                case IDC_EXPORT_BROWSE:
                    browseForExportFolder(dialog);
                    return TRUE;
                case IDOK: {
                    // A folder the export cannot write into keeps the dialog
                    // open, with why, and the folder's text chosen to type over.
                    char folder[kMaxPath] = "";
                    GetDlgItemTextA(dialog, IDC_EXPORT_FOLDER, folder, kMaxPath);
                    std::string why = choice->reason(folder);
                    if (!why.empty()) {
                        MessageBoxA(dialog, why.c_str(), "Trackmend", MB_OK | MB_ICONWARNING);
                        HWND field = GetDlgItem(dialog, IDC_EXPORT_FOLDER);
                        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
                        SendMessageA(field, EM_SETSEL, 0, -1);
                        return TRUE;
                    }
                    choice->device = chosenDevice(dialog);
                    std::memcpy(choice->folder, folder, kMaxPath);
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                case IDCANCEL:
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
            }
            break;
    }
    return FALSE;
}

// Counts a filter list up to and including the empty string that ends it, since strlen would stop
// at the first part. For "ISO\0*.iso\0\0" the steps are 4 and 6, and the last null makes 11.
size_t filterLength(const char* filter) {
    const char* end = filter;
    while (*end != '\0') end += std::strlen(end) + 1;
    return static_cast<size_t>(end - filter) + 1;
}

}  // namespace

void setPaneText(WindowHandle mainWindow, const char* text) { SetDlgItemTextA(windowOf(mainWindow), IDC_REPORT, text); }

namespace {

// Text the work's thread has added to the pane and the window's thread has
// not shown yet: a line at a time across threads would cost a message each,
// and the pane lays its whole text out again for every one.
std::mutex pendingLock;
// Guarded by pendingLock, and kept in the order the lines were added.
std::string pendingText;

void appendNow(HWND pane, const char* text) {
    // Drops any selection first, so that the replacement inserts text instead of overwriting what
    // the user has marked.
    SendMessageA(pane, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageA(pane, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(pane, EM_SCROLLCARET, 0, 0);
}

}  // namespace

void appendPaneText(WindowHandle reportPane, const char* text) {
    HWND pane = windowOf(reportPane);
    // Compares the thread that created the pane with the caller's: another thread leaves its text
    // in the queue and returns without waiting for the window.
    if (GetWindowThreadProcessId(pane, nullptr) != GetCurrentThreadId()) {
        std::lock_guard<std::mutex> lock(pendingLock);
        pendingText += text;
        return;
    }
    // Queued text is older, so it has to go in before this line.
    flushPaneText(reportPane);
    appendNow(pane, text);
}

// To be called on the window's thread; the progress timer does so through showWorkProgress, and
// finishBackgroundWork once more at the end, so the last lines are not left in the queue.
void flushPaneText(WindowHandle reportPane) {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(pendingLock);
        // The swap empties the queue in one short step. The slow drawing follows after the lock is
        // released, so the work's thread is not held up by it.
        text.swap(pendingText);
    }
    if (!text.empty()) appendNow(windowOf(reportPane), text.c_str());
}

void enableButton(WindowHandle mainWindow, Button button, bool enabled) {
    if (button == Button::kVerify) {
        enableVerify(windowOf(mainWindow), enabled);
        return;
    }
    EnableWindow(GetDlgItem(windowOf(mainWindow), controlOf(button)), enabled ? TRUE : FALSE);
}

int selectedTitleIndex(WindowHandle mainWindow) {
    LRESULT index = SendDlgItemMessageA(windowOf(mainWindow), IDC_TITLES, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

// Paints what is already marked for redrawing at once, without waiting for the message loop to be
// idle.
void repaintNow(WindowHandle mainWindow) { UpdateWindow(windowOf(mainWindow)); }

// The dialog is asked in wide text, so that a path it cannot hand over in
// this program's narrow text is told apart from one it can, instead of
// arriving with its characters replaced, or not at all when it is long.
FileChoice chooseTrackFile(WindowHandle owner, const char* dialogTitle, char* path, const char* filter) {
    // Starts as an empty string, so the dialog suggests no file name.
    std::wstring chosen(32768, L'\0');
    // On entry path holds the folder to open in; it is overwritten once a file has been chosen,
    // and left alone otherwise.
    std::wstring initialFolder = wideFromSystem(path, std::strlen(path) + 1);
    std::wstring title = wideFromSystem(dialogTitle, std::strlen(dialogTitle) + 1);
    // The filter has nulls inside it, so its full length is passed.
    std::wstring filters = wideFromSystem(filter, filterLength(filter));
    OPENFILENAMEW dialog;
    std::memset(&dialog, 0, sizeof dialog);
    // The record's earlier, shorter form: no places bar and no extra flags.
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.hwndOwner = windowOf(owner);
    dialog.hInstance = static_cast<HINSTANCE>(appState.appInstance);
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = &chosen[0];
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = initialFolder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN |
                   OFN_NONETWORKBUTTON | OFN_LONGNAMES;
    dialog.lpstrDefExt = L"ISO";
    if (!GetOpenFileNameW(&dialog)) {
        // The call returns false for a cancel and for an error alike; the extended error tells a
        // path too long for the buffer apart, and other errors count as a cancel.
        return CommDlgExtendedError() == FNERR_BUFFERTOOSMALL ? FileChoice::kTooLong : FileChoice::kCancelled;
    }
    return narrowPath(chosen.c_str(), path);
}

// Writes path whatever the outcome, cut to kMaxPath - 1 bytes if need be, so callers must check
// the result before using it. Lost characters are reported ahead of excess length when both apply.
FileChoice narrowPath(const wchar_t* wide, char* path) {
    bool lost = false;
    std::string narrow = systemFromWide(wide, &lost);
    std::snprintf(path, kMaxPath, "%s", narrow.c_str());
    if (lost) return FileChoice::kNameLost;
    // The closing null needs a byte as well: a path of kMaxPath - 1 bytes fits, one of kMaxPath
    // does not.
    return narrow.size() >= static_cast<size_t>(kMaxPath) ? FileChoice::kTooLong : FileChoice::kChosen;
}

FileChoice chooseFolder(WindowHandle owner, const char* dialogTitle, char* path) {
    std::wstring start = nearestFolderThere(path);
    std::wstring title = wideFromSystem(dialogTitle, std::strlen(dialogTitle) + 1);
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    BROWSEINFOW browse{};
    browse.hwndOwner = windowOf(owner);
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    browse.lpfn = startInFolder;
    browse.lParam = reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    FileChoice choice = FileChoice::kCancelled;
    if (chosen != nullptr) {
        // A folder with no path (the desktop, say) opens nothing.
        std::wstring folder(32768, L'\0');
        if (SHGetPathFromIDListEx(chosen, &folder[0], static_cast<DWORD>(folder.size()), GPFIDL_DEFAULT)) {
            folder.resize(std::wcslen(folder.c_str()));
            if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
            choice = narrowPath(folder.c_str(), path);
        }
        CoTaskMemFree(chosen);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return choice;
}

bool chooseExport(WindowHandle owner, int* device, char* folder, const ExportFolderReason& reason) {
    ExportChoice choice{*device, folder, reason};
    INT_PTR answer = DialogBoxParamA(static_cast<HINSTANCE>(appState.appInstance), MAKEINTRESOURCEA(IDD_EXPORT),
                                     windowOf(owner), exportDialogProc, reinterpret_cast<LPARAM>(&choice));
    if (answer != IDOK || choice.device < 0) return false;
    *device = choice.device;
    return true;
}

bool askUser(WindowHandle mainWindow, const char* question) {
    return MessageBoxA(windowOf(mainWindow), question, "Trackmend", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

// Sends no selection-change notice, so the caller must update what depends on the title. A row of
// -1 clears the selection.
void selectTitle(WindowHandle mainWindow, int row) {
    SendDlgItemMessageA(windowOf(mainWindow), IDC_TITLES, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void focusButton(WindowHandle mainWindow, Button button) {
    SetFocus(GetDlgItem(windowOf(mainWindow), controlOf(button)));
}

// Returns without waiting for the editor to close. The folder becomes the editor's working
// directory, so fileName may be relative to it.
void openInTextEditor(WindowHandle owner, const char* fileName, const char* folder) {
    ShellExecuteA(windowOf(owner), "open", "notepad", fileName, folder, SW_SHOWNORMAL);
}

// Has no owner window, so it can be shown before the main window exists.
void showErrorBox(const char* text) { MessageBoxA(nullptr, text, "Error", MB_ICONERROR | MB_OK); }
