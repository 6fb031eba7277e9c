// Drives the real main window and About box through window messages.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "shell/app_state.h"
#include "shell/background_work.h"
#include "resources/resource.h"
#include "shell/main_window.h"
#include "shell/window_commands.h"
#include "support/fake_system.h"
#include "support/report_texts.h"
#include "support/temporary_folder.h"
#include "support/title_sets.h"
#include "support/wave_files.h"

namespace {

std::string textOf(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(length + 1, '\0');
    GetWindowTextA(window, &text[0], length + 1);
    text.resize(length);
    return text;
}

void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The platform's calls in the window's state again, once the work done
// through a test's fake has ended: the set's lock a repair took through the
// fake is let go through it first, as the fake goes with the test.
void usePlatformCalls() {
    appState.scanned.lock = FolderLock{kNativeSystemCalls};
    appState.system = &kNativeSystemCalls;
}

// Takes the quit message the main window posts when it is destroyed, so that
// it cannot end a later modal loop; returns its code, or -1 when none came.
int takeQuitMessage() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return -1;
    return static_cast<int>(message.wParam);
}

// What the timer found while the About box's modal loop ran.
struct AboutVisit {
    std::function<void(HWND box)> close;
    bool found = false;
    RECT box{};
    RECT owner{};
    std::string credits;
};
AboutVisit* visit = nullptr;

void CALLBACK lookAtAboutBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowA(nullptr, "About Trackmend");
    if (box == nullptr || visit->found) return;
    KillTimer(nullptr, timer);
    visit->found = true;
    GetWindowRect(box, &visit->box);
    GetWindowRect(static_cast<HWND>(appState.mainWindow), &visit->owner);
    visit->credits = textOf(GetDlgItem(box, IDC_ABOUT_TEXT));
    visit->close(box);
}

// Types a path into the open-file dialog and presses Enter, or cancels it.
std::wstring pathToType;
bool fileDialogSeen = false;

void CALLBACK answerFileDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowA(
        "#32770", "Browse for your ISO/WAV Track File Set. Select any file, ISO/WAV, then click Open.");
    if (dialog == nullptr) return;
    KillTimer(nullptr, timer);
    fileDialogSeen = true;
    if (pathToType.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The file name field is the dialog's one edit control.
    HWND edit = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) -> BOOL {
            char className[16];
            GetClassNameA(child, className, sizeof className);
            if (lstrcmpiA(className, "Edit") != 0) return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&edit));
    if (edit == nullptr) {
        ADD_FAILURE() << "no file name field in the file dialog";
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    SetWindowTextW(edit, pathToType.c_str());
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(edit, WM_KEYUP, VK_RETURN, 0);
}

void expectWordsFit(HWND control, const char* name);

// Answers the export dialog: a device (an index of the list) and a folder.
int deviceToChoose = -1;
std::string exportFolderToType;
std::string deviceRuleSeen;
std::vector<std::string> deviceEntriesSeen;
std::string exportNoteSeen;
std::string folderAfterBrowse;

void CALLBACK answerExportDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowA("#32770", "Export for");
    if (dialog == nullptr) return;
    KillTimer(nullptr, timer);
    deviceEntriesSeen.clear();
    LRESULT entries = SendDlgItemMessageA(dialog, IDC_EXPORT_DEVICE, CB_GETCOUNT, 0, 0);
    for (LRESULT e = 0; e < entries; ++e) {
        char entry[256] = "";
        SendDlgItemMessageA(dialog, IDC_EXPORT_DEVICE, CB_GETLBTEXT, static_cast<WPARAM>(e), reinterpret_cast<LPARAM>(entry));
        deviceEntriesSeen.push_back(entry);
    }
    char note[512] = "";
    GetDlgItemTextA(dialog, IDC_EXPORT_NOTE, note, sizeof note);
    exportNoteSeen = note;
    expectWordsFit(GetDlgItem(dialog, IDC_EXPORT_NOTE), "the export dialog's note");
    expectWordsFit(GetDlgItem(dialog, IDC_EXPORT_BROWSE), "the export dialog's Browse button");
    SendDlgItemMessageA(dialog, IDC_EXPORT_DEVICE, CB_SETCURSEL, static_cast<WPARAM>(deviceToChoose), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_EXPORT_DEVICE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_EXPORT_DEVICE)));
    char rule[256] = "";
    GetDlgItemTextA(dialog, IDC_EXPORT_RULE, rule, sizeof rule);
    deviceRuleSeen = rule;
    SetDlgItemTextA(dialog, IDC_EXPORT_FOLDER, exportFolderToType.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// What the screen shows of control's client area from its corner, width by
// height pixels, each as 0x00RRGGBB.
std::vector<uint32_t> pixelsOf(HWND control, int width, int height) {
    HDC screen = GetDC(control);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + width * height);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(control, screen);
    return pixels;
}

// How many pixels of the face of a drop-down list, left of its arrow and
// inside its border and focus frame, are not of its background colour: its
// prompt or its title, as drawn on the screen.
int textPixelsOnTheFace(HWND list) {
    RECT face;
    GetClientRect(list, &face);
    face.right -= GetSystemMetrics(SM_CXVSCROLL) + 4;
    int width = face.right, height = face.bottom;
    std::vector<uint32_t> pixels = pixelsOf(list, width, height);
    constexpr int kMargin = 4;
    std::map<uint32_t, int> colours;
    for (int y = kMargin; y < height - kMargin; ++y) {
        for (int x = kMargin; x < width - kMargin; ++x) ++colours[pixels[y * width + x] & 0xFFFFFF];
    }
    int count = 0, background = 0;
    for (const auto& [colour, seen] : colours) {
        count += seen;
        background = seen > background ? seen : background;
    }
    return count - background;
}

// Saves what the screen shows of window as a BMP file in the build's
// screenshots folder, its name followed by the DPI, to be looked at.
void saveScreenshot(HWND window, const std::string& name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Wine hands the drawing to the X server, which shows it a moment later.
    for (int i = 0; i < 5; ++i) {
        pumpMessages();
        Sleep(100);
    }
    RECT frame;
    GetWindowRect(window, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    GdiFlush();
    // The screen leaves the fourth byte of a pixel at zero; viewers take it
    // for transparency.
    for (int i = 0; i < width * height; ++i) static_cast<uint8_t*>(bits)[i * 4 + 3] = 0xFF;
    uint32_t pixelBytes = static_cast<uint32_t>(width * height * 4);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + pixelBytes), 0,
                          0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&format.bmiHeader), sizeof format.bmiHeader);
    bytes.append(static_cast<const char*>(bits), pixelBytes);
    writeBytes(std::string(TRACKMEND_SCREENSHOTS) + "/" + name + "-" + std::to_string(dpi) + "dpi.bmp", bytes);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Whether the words of a text control fit in it at its width and font, as
// the system wraps them.
void expectWordsFit(HWND control, const char* name) {
    int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, &text[0], length + 1);
    RECT area;
    GetClientRect(control, &area);
    char className[16] = "";
    GetClassNameA(control, className, sizeof className);
    if (lstrcmpiA(className, "Edit") == 0) SendMessageA(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, area.right - area.left, 0};
    DrawTextA(dc, text.c_str(), length, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    EXPECT_LE(needed.bottom, area.bottom - area.top) << name << ": its last lines are cut off";
    EXPECT_LE(needed.right, area.right - area.left) << name << ": a word is wider than the control";
}

// Answers the next message box the main window shows with a button.
int answerToGive = IDNO;
std::string questionSeen;

void CALLBACK answerMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowA("#32770", "Trackmend");
    if (box == nullptr) return;
    KillTimer(nullptr, timer);
    HWND text = GetDlgItem(box, 0xFFFF);  // the box's static text
    char words[256] = "";
    if (text != nullptr) GetWindowTextA(text, words, sizeof words);
    questionSeen = words;
    PostMessageA(box, WM_COMMAND, answerToGive, 0);
}

// The Notepad window a successful repair opens, once it is there.
HWND waitForNotepad() {
    HWND notepad = nullptr;
    for (int i = 0; i < 100 && notepad == nullptr; ++i) {
        Sleep(100);
        notepad = FindWindowA("Notepad", nullptr);
    }
    return notepad;
}

class MainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        appState.appInstance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(registerMainWindowClass(static_cast<HINSTANCE>(appState.appInstance)));
    }

    void SetUp() override { std::strcpy(appState.settingsPath, folder.file("Trackmend.ini").c_str()); }

    void TearDown() override {
        if (IsWindow(window)) DestroyWindow(window);
        takeQuitMessage();
    }

    // A new window: no title chosen yet, no report shown.
    void open() {
        appState.selectedTitle = -1;
        appState.reportShown = false;
        window = createMainWindow(static_cast<HINSTANCE>(appState.appInstance));
        ASSERT_NE(window, nullptr);
        appState.mainWindow = window;
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        pumpMessages();
    }

    HWND item(int id) { return GetDlgItem(window, id); }

    // Keeps the window's messages flowing until no work runs: a scan's
    // listing runs on the work thread too.
    void waitForWork() {
        while (backgroundWorkRunning()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            pumpMessages();
        }
    }

    // Cosmic Fantasy (J), 99 tracks, each longer by delta bytes, in set: a
    // new window, the title chosen, the set scanned.
    void browseToCosmicFantasy(const TemporaryFolder& set, int64_t delta) {
        writeTitleSet(set, 61, std::vector<int64_t>(99, delta));
        open();
        chooseTitle(61);
        browseTo(set.file("Track-02.iso"));
    }

    // A file or a folder dragged from the shell and dropped on the window.
    void dropOnWindow(const std::string& path) {
        std::wstring wide(path.begin(), path.end());
        size_t bytes = sizeof(DROPFILES) + (wide.size() + 2) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GHND, bytes);
        auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
        files->pFiles = sizeof(DROPFILES);
        files->fWide = TRUE;
        std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), wide.c_str(), wide.size() * sizeof(wchar_t));
        GlobalUnlock(memory);
        SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
        waitForWork();
    }

    // Hands one key message to the window as the program's message loop does.
    void pressThroughTheLoop(HWND target, UINT message, WPARAM key) {
        PostMessageA(target, message, key, message == WM_SYSKEYDOWN ? (1 << 29) : 0);
        MSG taken;
        while (PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE)) {
            if (taken.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(taken.wParam));
                return;
            }
            if (IsWindow(window) && handledByMainWindow(window, &taken)) continue;
            TranslateMessage(&taken);
            DispatchMessageA(&taken);
        }
    }

    // Presses Repair and keeps the window's messages flowing until the
    // repair's thread has ended; returns the bar's positions seen meanwhile.
    std::vector<LRESULT> repairAndWait() {
        SendMessageA(window, WM_COMMAND, IDC_REPAIR, 0);
        std::vector<LRESULT> positions;
        while (backgroundWorkRunning()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            pumpMessages();
            LRESULT position = SendMessageA(item(IDC_PROGRESS), PBM_GETPOS, 0, 0);
            if (positions.empty() || positions.back() != position) positions.push_back(position);
        }
        return positions;
    }

    // Chooses a title in the list; with a report shown, the question whether
    // to lose it is answered yes.
    void chooseTitle(int row) {
        if (appState.reportShown && SendMessageA(item(IDC_TITLES), CB_GETCURSEL, 0, 0) != row) {
            answerToGive = IDYES;
            questionSeen.clear();
            SetTimer(nullptr, 0, 100, answerMessageBox);
        }
        SendMessageA(item(IDC_TITLES), CB_SETCURSEL, row, 0);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_TITLES, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(item(IDC_TITLES)));
    }

    // Presses Browse and types path into the file dialog ("" cancels it).
    void browseTo(const std::string& path) { browseTo(std::wstring(path.begin(), path.end())); }
    void browseTo(const std::wstring& path) {
        pathToType = path;
        fileDialogSeen = false;
        SetTimer(nullptr, 0, 100, answerFileDialog);
        SendMessageA(window, WM_COMMAND, IDC_BROWSE, 0);
        waitForWork();
    }

    std::string setting(const char* key) {
        char value[300];
        GetPrivateProfileStringA("TrackmendSettings", key, "<missing>", value, sizeof value, appState.settingsPath);
        return value;
    }

    AboutVisit openAbout(const std::function<void()>& how, const std::function<void(HWND)>& close) {
        AboutVisit seen;
        seen.close = close;
        visit = &seen;
        SetTimer(nullptr, 0, 50, lookAtAboutBox);
        how();
        visit = nullptr;
        return seen;
    }

    TemporaryFolder folder;
    HWND window = nullptr;
};

}  // namespace

TEST_F(MainWindow, FirstStartShowsTextsAllTitlesAndBrowseAloneOnAtTheTopLeft) {
    open();
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(textOf(window), "Trackmend For PC Engine ISO/WAV File Sets v1.02 (501 CDs supported)");
    EXPECT_EQ(textOf(item(IDC_INSTRUCTIONS)).substr(0, 60),
              "** Instructions: Select a game title that corresponds to you");
    EXPECT_EQ(textOf(item(IDC_NOTE)).substr(0, 32), "Note: This program currently sup");

    HWND titles = item(IDC_TITLES);
    ASSERT_EQ(SendMessageA(titles, CB_GETCOUNT, 0, 0), kTitleCount);
    for (int row = 0; row < kTitleCount; ++row) {
        char entry[kMaxPath];
        SendMessageA(titles, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(entry));
        ASSERT_STREQ(entry, titleOf(row)) << row;
    }
    EXPECT_EQ(SendMessageA(titles, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_GT(textPixelsOnTheFace(titles), 50) << "the list's face shows no prompt";
    EXPECT_TRUE(IsWindowEnabled(item(IDC_BROWSE))) << "a set can be opened before its title is known";
    EXPECT_FALSE(IsWindowEnabled(item(IDC_REPAIR)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_ABOUT)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_EXIT)));
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == titles || GetParent(focus) == titles);

    char about[64] = "";
    GetMenuStringA(GetSystemMenu(window, FALSE), IDM_ABOUT, about, sizeof about, MF_BYCOMMAND);
    EXPECT_STREQ(about, "&About Trackmend...");
    EXPECT_EQ(setting("WaveResizeLimitInSeconds"), "3");
    EXPECT_EQ(appState.waveResizeLimitBytes, 529200u);
}

TEST_F(MainWindow, ChoosingATitleShowsItsSpecificationAndEnablesBrowseOnly) {
    open();
    chooseTitle(26);
    EXPECT_EQ(textOf(item(IDC_REPORT)), kBikiniGirlsTrackList);
    EXPECT_TRUE(IsWindowEnabled(item(IDC_BROWSE)));
    EXPECT_FALSE(IsWindowEnabled(item(IDC_REPAIR)));

    EnableWindow(item(IDC_REPAIR), TRUE);  // as a matching scan would
    chooseTitle(173);
    std::string pane = textOf(item(IDC_REPORT));
    EXPECT_EQ(pane.find("    --------------------- Specifications ---------------------\r\nGame Title:\tImplode (U)\r\n"),
              0u);
    EXPECT_NE(pane.find("Track-10.wav\t33,280,844 bytes\r\n"), std::string::npos);
    EXPECT_FALSE(IsWindowEnabled(item(IDC_REPAIR)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_BROWSE)));
}

TEST_F(MainWindow, AboutBoxIsCentredOverTheWindowOnTheScreenAndClosesEveryWay) {
    open();
    MoveWindow(window, -150, -80, 500, 460, FALSE);  // partly off screen: the box is moved onto it
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    struct Way {
        const char* name;
        std::function<void()> how;
        std::function<void(HWND)> close;
    } ways[] = {
        {"button, OK", [&] { SendMessageA(window, WM_COMMAND, IDC_ABOUT, 0); },
         [](HWND box) { SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_OK, BN_CLICKED), 0); }},
        {"system menu, close box", [&] { SendMessageA(window, WM_SYSCOMMAND, IDM_ABOUT, 0); },
         [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); }},
        {"button, Enter", [&] { SendMessageA(window, WM_COMMAND, IDC_ABOUT, 0); },
         [](HWND box) { PostMessageA(GetDlgItem(box, IDC_ABOUT_OK), WM_KEYDOWN, VK_RETURN, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        AboutVisit seen = openAbout(way.how, way.close);
        ASSERT_TRUE(seen.found);
        int width = seen.box.right - seen.box.left, height = seen.box.bottom - seen.box.top;
        EXPECT_EQ(seen.owner.left, -150);
        LONG centredLeft = seen.owner.left + ((seen.owner.right - seen.owner.left) - width) / 2;
        LONG centredTop = seen.owner.top + ((seen.owner.bottom - seen.owner.top) - height) / 2;
        EXPECT_EQ(seen.box.left, centredLeft < area.left ? area.left : centredLeft);
        EXPECT_EQ(seen.box.top, centredTop < area.top ? area.top : centredTop);
        EXPECT_NE(seen.credits.find("\r\n"), std::string::npos);
        EXPECT_EQ(FindWindowA(nullptr, "About Trackmend"), nullptr);
        EXPECT_EQ(GetFocus(), static_cast<HWND>(appState.reportPane));
        EXPECT_TRUE(IsWindow(window));
    }
}

// Escape pressed in the file dialog cancels the dialog; its release then
// reaches the main window, which stays open with its report.
TEST_F(MainWindow, EscapeInTheFileDialogClosesTheDialogOnly) {
    open();
    chooseTitle(26);
    std::string report = textOf(item(IDC_REPORT));
    pathToType = L"";
    fileDialogSeen = false;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
        HWND dialog = FindWindowA(
            "#32770", "Browse for your ISO/WAV Track File Set. Select any file, ISO/WAV, then click Open.");
        if (dialog == nullptr) return;
        KillTimer(nullptr, timer);
        fileDialogSeen = true;
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // what Escape going down there does
    });
    SendMessageA(window, WM_COMMAND, IDC_BROWSE, 0);
    ASSERT_TRUE(fileDialogSeen);
    SendMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(textOf(item(IDC_REPORT)), report);
    DestroyWindow(window);
    takeQuitMessage();
}

TEST_F(MainWindow, EveryWayOfClosingStoresThePositionAndQuitsWithZero) {
    struct Way {
        const char* name;
        UINT message;
        WPARAM wParam;
    } ways[] = {
        {"Exit button", WM_COMMAND, IDC_EXIT},
        {"Escape (IDCANCEL)", WM_COMMAND, IDCANCEL},
        {"Escape down and up", WM_KEYUP, VK_ESCAPE},
        {"close box", WM_CLOSE, 0},
    };
    int offset = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        open();
        MoveWindow(window, 40 + offset, 30 + offset, 500, 460, FALSE);
        if (way.message == WM_KEYUP) SendMessageA(window, WM_KEYDOWN, way.wParam, 0);
        SendMessageA(window, way.message, way.wParam, 0);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(takeQuitMessage(), 0);
        EXPECT_EQ(setting("Left"), std::to_string(40 + offset));
        EXPECT_EQ(setting("Top"), std::to_string(30 + offset));
        offset += 7;
    }
}

// The saved place, read as the settings file's numbers are; one off the
// screen is moved onto the work area, so the window is always seen.
TEST_F(MainWindow, OpensAtTheSavedPositionOnTheScreenEvenWithTrailingText) {
    RECT area;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    struct Case {
        const char* left;
        const char* top;
        LONG x;  // kRight: the window's right edge on the area's
        LONG y;  // kTop: the area's top
    };
    constexpr LONG kRight = -1, kTop = -2;
    const Case cases[] = {{"120px", " 33", 120, 33},
                          {"-3000", "000000000120", area.left, 12},
                          {"3000", "-32000", kRight, kTop}};
    for (const Case& c : cases) {
        WritePrivateProfileStringA("TrackmendSettings", "Left", c.left, appState.settingsPath);
        WritePrivateProfileStringA("TrackmendSettings", "Top", c.top, appState.settingsPath);
        open();
        RECT frame;
        GetWindowRect(window, &frame);
        EXPECT_EQ(frame.left, c.x == kRight ? area.right - (frame.right - frame.left) : c.x) << c.left;
        EXPECT_EQ(frame.top, c.y == kTop ? area.top : c.y) << c.top;
        DestroyWindow(window);
        takeQuitMessage();
        // Where it was closed is where it opens next time: on the screen.
        EXPECT_EQ(GetPrivateProfileIntA("TrackmendSettings", "Left", 99999, appState.settingsPath), frame.left);
    }
}

TEST_F(MainWindow, BrowseThroughTheRealFileDialogComparesTheChosenSet) {
    TemporaryFolder set;
    writeSizedFile(set.file("Bikini.iso"), 9205760);
    open();
    chooseTitle(26);

    browseTo("");
    EXPECT_TRUE(fileDialogSeen);
    EXPECT_EQ(textOf(item(IDC_REPORT)).find("    --------------------- Specifications ---"), 0u);  // cancel: unchanged

    browseTo(set.file("Bikini.iso"));
    EXPECT_TRUE(fileDialogSeen);
    EXPECT_EQ(textOf(item(IDC_REPORT)), bikiniGirlsMatchReport(set.path()));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));
    EXPECT_EQ(GetFocus(), item(IDC_REPAIR));  // the next step, not no control at all
    EXPECT_EQ(setting("LastPath"), set.path());

    chooseTitle(173);  // another title: Repair off until a scan matches it
    EXPECT_EQ(questionSeen, "Show another title? The report in the window will be lost.");
    EXPECT_FALSE(IsWindowEnabled(item(IDC_REPAIR)));
    SetCurrentDirectoryA(folder.path().c_str());
}

TEST_F(MainWindow, RepairFixesTheSetWritesTheSheetAndOpensItInNotepad) {
    TemporaryFolder set;
    writeSizedFile(set.file("Track-01.iso"), 1470464 + 2048 * 2);         // Implode (U), row 173
    writeWaveFile(set.file("Track-02.wav"), 2751884 - 4 * 700);           // 700 samples short
    const uint32_t rest[] = {38455244, 39062060, 39640652, 38455244, 39513644, 31714412, 35632844, 33280844};
    for (int k = 0; k < 8; ++k) {
        writeWaveFile(set.file("Track-" + std::string(k < 7 ? "0" : "") + std::to_string(k + 3) + ".wav"),
                      rest[k] + (k == 0 ? 4 * 1500 : 0));
    }
    open();
    chooseTitle(173);
    browseTo(set.file("Track-01.iso"));
    ASSERT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));

    repairAndWait();
    std::string pane = textOf(item(IDC_REPORT));
    EXPECT_EQ(pane.find("Working Folder:\t" + set.path() + "\r\nGame Title:\tImplode (U)\r\nTracks to Repair:\t10\r\n\r\n"
                        "File:\tTrack-01.iso\r\nAction:\tReduced the file size by 4,096 bytes.\r\n\r\n"
                        "File:\tTrack-02.wav\r\nAction:\tCompleted wave format verification. File is valid.\r\n"
                        "Action:\tEnlarged the file size by 2,800 bytes.\r\n\r\n"
                        "File:\tTrack-03.wav\r\nAction:\tCompleted wave format verification. File is valid.\r\n"
                        "Action:\tReduced the file size by 6,000 bytes.\r\n\r\n"),
              0u)
        << pane;
    std::string ending = "Action:\tWrote CUE file \"Implode (U).cue\" to disk.\r\n\r\n"
                         "Success! Your repaired image is now ready for testing!\r\n";
    EXPECT_EQ(pane.substr(pane.size() - ending.size()), ending);
    EXPECT_FALSE(IsWindowEnabled(item(IDC_REPAIR)));
    EXPECT_EQ(sizeOf(set.file("Track-01.iso")), 1470464u);
    EXPECT_EQ(sizeOf(set.file("Track-02.wav")), 2751884u);
    EXPECT_EQ(littleEndian32At(readPrefix(set.file("Track-02.wav"), 44), 40), 2751884u - 44);
    EXPECT_EQ(sizeOf(set.file("Track-03.wav")), 38455244u);
    std::string sheet = readBytes(set.file("Implode (U).cue"));
    // Implode's first track starts 225 sectors into the disc: its pregap.
    std::string start = "FILE \"Track-01.iso\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    PREGAP 00:03:00\r\n"
                        "    INDEX 01 00:00:00\r\nFILE \"Track-02.wav\" WAVE\r\n  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n";
    EXPECT_EQ(sheet.substr(0, start.size()), start);

    // The run opened the sheet in Notepad; close it again.
    HWND notepad = waitForNotepad();
    ASSERT_NE(notepad, nullptr) << "Notepad did not open";
    char caption[256] = "";
    for (int i = 0; i < 50 && std::string(caption).find("Implode (U)") == std::string::npos; ++i) {
        Sleep(100);
        GetWindowTextA(notepad, caption, sizeof caption);
    }
    EXPECT_NE(std::string(caption).find("Implode (U)"), std::string::npos) << caption;
    PostMessageA(notepad, WM_CLOSE, 0, 0);
    SetCurrentDirectoryA(folder.path().c_str());
}

// A 99-track repair whose audio tracks all hold more bytes behind their
// audio than the limit lets it cut reports some 60,000 characters: the pane
// shows all of them, the summary included. The files are at their sizes, so
// nothing is asked first.
TEST_F(MainWindow, ThePaneShowsTheWholeReportOfALongRepair) {
    TemporaryFolder set;
    writeTitleSet(set, 61);
    for (uint32_t slot = 0; slot < summarizeTitle(61).trackCount; ++slot) {
        if (titleTable[61].tracks[slot].isAudio == 0) continue;
        // The data chunk ends 588,000 bytes before the file does.
        HANDLE file = CreateFileA(set.file(trackFileName(slot, true)).c_str(), GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        uint32_t dataSize = trackSize(61, slot) - 44 - 588000;
        DWORD written = 0;
        SetFilePointer(file, 40, nullptr, FILE_BEGIN);
        WriteFile(file, &dataSize, 4, &written, nullptr);
        CloseHandle(file);
    }
    open();
    chooseTitle(61);
    browseTo(set.file("Track-02.iso"));
    ASSERT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));
    repairAndWait();
    std::string pane = textOf(item(IDC_REPORT));
    EXPECT_GT(pane.size(), 60000u);
    saveScreenshot(window, "long-report");
    std::string ending = "Failure:\t97 error(s) occured!!\r\n";  // its 97 audio tracks
    ASSERT_GE(pane.size(), ending.size());
    EXPECT_EQ(pane.substr(pane.size() - ending.size()), ending);
    SetCurrentDirectoryA(folder.path().c_str());
}

// Tab goes from control to control in the dialog's order, as on Windows.
TEST_F(MainWindow, TabMovesTheFocusThroughTheControls) {
    open();
    chooseTitle(26);
    SetFocus(item(IDC_TITLES));
    auto pressTab = [&](bool shift) {
        HWND focus = GetFocus();
        MSG down{focus, WM_KEYDOWN, VK_TAB, 0, 0, {}};
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        EXPECT_TRUE(IsDialogMessageA(window, &down));
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        return GetFocus();
    };
    HWND titles = GetFocus();  // the combo box's own edit field
    EXPECT_EQ(pressTab(false), item(IDC_REPORT));
    EXPECT_EQ(pressTab(false), item(IDC_BROWSE));
    EXPECT_EQ(pressTab(false), item(IDC_ABOUT));  // Repair is off
    EXPECT_EQ(pressTab(false), item(IDC_EXIT));
    EXPECT_EQ(pressTab(true), item(IDC_ABOUT));
    EXPECT_NE(titles, nullptr);
}

// A file dialog that browsed elsewhere and was cancelled leaves another
// folder current; Repair still changes the set the report named.
TEST_F(MainWindow, RepairWorksOnTheFolderTheLastScanRecorded) {
    TemporaryFolder set, other;
    writeSizedFile(set.file("Bikini.iso"), 9205760 - 2048);
    writeSizedFile(other.file("Bikini.iso"), 9205760 - 2048);
    open();
    chooseTitle(26);
    browseTo(set.file("Bikini.iso"));
    ASSERT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));
    SetCurrentDirectoryA(other.path().c_str());
    repairAndWait();
    EXPECT_EQ(sizeOf(set.file("Bikini.iso")), 9205760u);
    EXPECT_EQ(sizeOf(other.file("Bikini.iso")), 9205760u - 2048);
    EXPECT_FALSE(fileExists(other.file("Bikini Girls (U).cue")));
    HWND notepad = waitForNotepad();
    ASSERT_NE(notepad, nullptr) << "Notepad did not open";
    PostMessageA(notepad, WM_CLOSE, 0, 0);
    SetCurrentDirectoryA(folder.path().c_str());
}

// The list holds the table's titles and nothing else: what it shows is the
// title used, however it was chosen.
TEST_F(MainWindow, TheTitleListShowsOnlyTitlesAndTheOneShownIsUsed) {
    open();
    HWND titles = item(IDC_TITLES);
    EXPECT_EQ(GetWindowLongA(titles, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(FindWindowExA(titles, nullptr, "Edit", nullptr), nullptr) << "a field to type into";
    auto shownIsUsed = [&](const char* how) {
        SCOPED_TRACE(how);
        int row = static_cast<int>(SendMessageA(titles, CB_GETCURSEL, 0, 0));
        EXPECT_GE(row, 0);
        if (row < 0) return 0;
        EXPECT_EQ(textOf(titles), titleOf(row));
        EXPECT_EQ(appState.selectedTitle, row);
        EXPECT_EQ(textOf(item(IDC_REPORT)).find(std::string("    --------------------- Specifications ------"
                                                            "---------------\r\nGame Title:\t") +
                                                titleOf(row) + "\r\n"),
                  0u);
        return row;
    };
    chooseTitle(26);
    SetFocus(titles);
    for (char key : std::string("implode")) SendMessageA(titles, WM_CHAR, key, 0);  // typed: the list finds it
    pumpMessages();
    EXPECT_EQ(shownIsUsed("typed"), 173);
    EXPECT_GT(textPixelsOnTheFace(titles), 50);

    Sleep(kTypingPauseMilliseconds + 100);  // a new text
    SendMessageA(titles, CB_SHOWDROPDOWN, TRUE, 0);  // F4, letters, Enter
    for (char key : std::string("world")) SendMessageA(titles, WM_CHAR, key, 0);
    SendMessageA(titles, WM_KEYDOWN, VK_RETURN, 0);
    pumpMessages();
    EXPECT_EQ(std::string(titleOf(shownIsUsed("from the open list"))).substr(0, 5), "World");
}

// Enter presses the button with the focus; the report pane takes no typing.
TEST_F(MainWindow, EnterPressesTheFocusedButtonAndThePaneIsReadOnly) {
    open();
    chooseTitle(26);
    std::string report = textOf(item(IDC_REPORT));
    SetFocus(item(IDC_REPORT));
    SendMessageA(item(IDC_REPORT), WM_CHAR, 'x', 0);
    SendMessageA(item(IDC_REPORT), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(textOf(item(IDC_REPORT)), report);
    EXPECT_NE(GetWindowLongA(item(IDC_REPORT), GWL_STYLE) & ES_READONLY, 0);

    AboutVisit seen = openAbout(
        [&] {
            SetFocus(item(IDC_ABOUT));
            MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
            EXPECT_TRUE(IsDialogMessageA(window, &enter));
        },
        [](HWND box) { SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_OK, BN_CLICKED), 0); });
    EXPECT_TRUE(seen.found) << "Enter on About opened no About box";

    SetFocus(item(IDC_EXIT));
    MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageA(window, &enter));
    EXPECT_FALSE(IsWindow(window)) << "Enter on Exit did not end the program";
}

// Escape with a scan's report in the pane asks before the report is lost;
// with the title's track list alone it closes at once (see closing tests).
TEST_F(MainWindow, EscapeAsksBeforeAReportIsLost) {
    TemporaryFolder set;
    writeSizedFile(set.file("Bikini.iso"), 9205760);
    open();
    chooseTitle(26);
    browseTo(set.file("Bikini.iso"));
    ASSERT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));
    for (int answer : {IDNO, IDYES}) {
        answerToGive = answer;
        questionSeen.clear();
        SetTimer(nullptr, 0, 100, answerMessageBox);
        SendMessageA(window, WM_COMMAND, IDCANCEL, 0);  // what Escape does in a dialog
        EXPECT_EQ(questionSeen, "Close Trackmend? The report in the window will be lost.");
        EXPECT_EQ(IsWindow(window) != FALSE, answer == IDNO);
    }
    EXPECT_EQ(takeQuitMessage(), 0);
    SetCurrentDirectoryA(folder.path().c_str());
}

// Paths the program cannot open are refused at Browse with why, never
// listed with '?' for letters and offered a repair that must fail. (A path
// too long: see the drop, as Wine's file dialog cannot hand one over.)
TEST_F(MainWindow, BrowseSaysWhyAPathCannotBeOpened) {
    TemporaryFolder set;
    std::wstring base(set.path().begin(), set.path().end());
    // A set whose first track's name is outside the code page, and a folder
    // whose name is.
    std::wstring lostFolder = base + L"\u30b2\u30fc\u30e0";
    ASSERT_TRUE(CreateDirectoryW(lostFolder.c_str(), nullptr));
    auto makeFile = [](const std::wstring& path, uint64_t size) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER length;
        length.QuadPart = static_cast<LONGLONG>(size);
        SetFilePointerEx(file, length, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
    };
    makeFile(base + L"\u66f2-01.iso", 1470464);
    makeFile(base + L"Track-02.wav", 2751884);
    makeFile(lostFolder + L"\\Bikini.iso", 9205760);
    open();
    struct Case {
        const char* name;
        int row;
        std::wstring path;
        std::string pane;
    } cases[] = {
        {"file name", 173, base + L"Track-02.wav",
         "Error: The name of the track file '?-01.iso' holds characters that this system cannot pass to the "
         "program (each '?' stands for one), so the file cannot be opened. Rename it with other letters and scan "
         "the folder again.\r\n"},
        {"folder name", 26, lostFolder + L"\\Bikini.iso",
         "Error: The path '" + set.path() + "???\\Bikini.iso' holds characters that this system cannot pass to "
         "the program (each '?' stands for one), so the set cannot be opened. Rename the folder or the files with "
         "other letters and Browse again.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseTitle(c.row);
        browseTo(c.path);
        EXPECT_TRUE(fileDialogSeen);
        EXPECT_EQ(textOf(item(IDC_REPORT)), c.pane);
        EXPECT_FALSE(IsWindowEnabled(item(IDC_REPAIR)));
        EXPECT_EQ(GetFocus(), item(IDC_BROWSE));
    }
    SetCurrentDirectoryA(folder.path().c_str());
}

// A track file or a set's folder dragged onto the window is scanned as
// Browse would scan it.
TEST_F(MainWindow, DroppingAFileOrAFolderScansTheSet) {
    TemporaryFolder set;
    writeSizedFile(set.file("Bikini.iso"), 9205760);
    auto drop = [&](const std::string& path) { dropOnWindow(path); };
    open();
    EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    // No title chosen yet: the one the files fit is chosen, and the set
    // checked against it.
    drop(set.file("Bikini.iso"));
    EXPECT_EQ(SendMessageA(item(IDC_TITLES), CB_GETCURSEL, 0, 0), 26);
    EXPECT_EQ(textOf(item(IDC_REPORT)), bikiniGirlsMatchReport(set.path()));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));
    appState.reportShown = false;
    const std::string droppedPaths[] = {set.file("Bikini.iso"), set.path().substr(0, set.path().size() - 1)};
    for (const std::string& path : droppedPaths) {
        SCOPED_TRACE(path);
        chooseTitle(26);
        drop(path);
        EXPECT_EQ(textOf(item(IDC_REPORT)), bikiniGirlsMatchReport(set.path()));
        EXPECT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));
    }
    // A folder of 252 characters: its file's path is longer than the program
    // can open, and the pane says so (the file dialog took it and did nothing).
    std::string deep = set.path() + std::string(252 - set.path().size(), 'd');
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
    writeSizedFile("\\\\?\\" + deep + "\\Bikini.iso", 9205760);
    drop(deep + "\\Bikini.iso");
    EXPECT_EQ(textOf(item(IDC_REPORT)),
              "Error: The path of the file you chose is longer than 259 characters, more than this program can open. "
              "Move the set into a folder with a shorter path and Browse again.\r\n");
    EXPECT_FALSE(IsWindowEnabled(item(IDC_REPAIR)));
    SetCurrentDirectoryA(folder.path().c_str());
}

// At whatever DPI the test runs (the test command runs it at 96, 120 and 144):
// every text whole, the controls in order without overlapping, the About box
// on the screen, the pane growing with the window; screenshots are saved.
TEST_F(MainWindow, EveryTextFitsAtThisDpiAndThePaneGrowsWithTheWindow) {
    open();
    chooseTitle(26);
    expectWordsFit(item(IDC_INSTRUCTIONS), "the instructions");
    expectWordsFit(item(IDC_NOTE), "the note");
    // The status line's longest text, whole at the smallest size.
    SetWindowTextA(item(IDC_STATUS), "Repairing track 99 of 99: 654,321,098 of 654,321,098 bytes");
    expectWordsFit(item(IDC_STATUS), "the status line");
    SetWindowTextA(item(IDC_STATUS), "");
    auto placeOf = [&](int id) {
        RECT place;
        GetWindowRect(item(id), &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        return place;
    };
    RECT client;
    GetClientRect(window, &client);
    const int column[] = {IDC_INSTRUCTIONS, IDC_NOTE, IDC_TITLES, IDC_REPORT, IDC_BROWSE};
    for (int k = 1; k < 5; ++k) EXPECT_GE(placeOf(column[k]).top, placeOf(column[k - 1]).bottom) << k;
    EXPECT_LE(placeOf(IDC_EXIT).right, client.right);
    EXPECT_LE(placeOf(IDC_EXIT).bottom, client.bottom);
    saveScreenshot(window, "main-window");
    // The title bar's icon is an image of its own size, not one scaled.
    HICON small = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM));
    ICONINFO info{};
    BITMAP colour{};
    ASSERT_TRUE(small != nullptr && GetIconInfo(small, &info));
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXSMICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    AboutVisit seen = openAbout([&] { SendMessageA(window, WM_COMMAND, IDC_ABOUT, 0); },
                                [](HWND box) {
                                    expectWordsFit(GetDlgItem(box, IDC_ABOUT_TEXT), "the credits");
                                    saveScreenshot(box, "about-box");
                                    SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_OK, BN_CLICKED), 0);
                                });
    ASSERT_TRUE(seen.found);
    EXPECT_GE(seen.box.left, area.left) << "the About box opens off the screen";
    EXPECT_GE(seen.box.top, area.top);

    RECT pane = placeOf(IDC_REPORT), frame;
    GetWindowRect(window, &frame);
    LONG belowButtons = client.bottom - placeOf(IDC_EXIT).bottom;
    MoveWindow(window, 20, 10, frame.right - frame.left + 200, frame.bottom - frame.top + 150, TRUE);
    RECT grown = placeOf(IDC_REPORT);
    EXPECT_EQ(grown.right - grown.left, pane.right - pane.left + 200);
    EXPECT_GE(grown.bottom - grown.top, pane.bottom - pane.top + 150);  // and more where the texts now wrap less
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom - placeOf(IDC_EXIT).bottom, belowButtons) << "the buttons stay at the bottom";
    DestroyWindow(window);
    takeQuitMessage();
    // The size is kept, as the position is, and the window opens with it.
    EXPECT_EQ(setting("Width"), std::to_string(frame.right - frame.left + 200));
    open();
    RECT reopened;
    GetWindowRect(window, &reopened);
    EXPECT_EQ(reopened.bottom - reopened.top, frame.bottom - frame.top + 150);
}

// The repair runs off the window's thread: Repair returns at once with the
// controls off and the bar shown, the window answers other messages while
// the files change, the bar moves, and the report is whole at the end.
TEST_F(MainWindow, TheWindowKeepsAnsweringWhileARepairRuns) {
    TemporaryFolder set;
    browseToCosmicFantasy(set, 2352 * 10);  // within the limit: every track is resized
    ASSERT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));
    // A slow disk, so that the repair lasts long enough to be watched.
    FakeSystem slow;
    slow.beforeCall = [](Call, int) { Sleep(2); };
    appState.system = &slow.calls();
    SendMessageA(window, WM_COMMAND, IDC_REPAIR, 0);
    ASSERT_TRUE(backgroundWorkRunning()) << "Repair did not return before the repair ended";
    for (int id : {IDC_TITLES, IDC_BROWSE, IDC_REPAIR, IDC_ABOUT}) EXPECT_FALSE(IsWindowEnabled(item(id))) << id;
    EXPECT_TRUE(IsWindowEnabled(item(IDC_EXIT)));
    EXPECT_EQ(textOf(item(IDC_EXIT)), "&Stop");
    EXPECT_TRUE(IsWindowVisible(item(IDC_PROGRESS)));
    // Another thread asks the window something while the repair runs.
    struct Ask {
        HWND window;
        bool answered;
    } ask{window, false};
    HANDLE asker = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* ask = static_cast<Ask*>(parameter);
            DWORD_PTR length = 0;
            ask->answered = SendMessageTimeoutA(ask->window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 2000, &length) != 0;
            return 0;
        },
        &ask, 0, nullptr);
    // The bar moves as the tracks are repaired, from a timer of the window's.
    std::vector<LRESULT> positions;
    auto watch = [&](bool untilMoved) {
        while (backgroundWorkRunning() && (!untilMoved || positions.size() < 3)) {
            MsgWaitForMultipleObjects(1, &asker, FALSE, 20, QS_ALLINPUT);
            pumpMessages();
            LRESULT position = SendMessageA(item(IDC_PROGRESS), PBM_GETPOS, 0, 0);
            if (positions.empty() || positions.back() != position) positions.push_back(position);
        }
    };
    watch(true);
    // Closing asks whether to stop after this track, or close at the end;
    // Cancel goes on.
    answerToGive = IDCANCEL;
    questionSeen.clear();
    SetTimer(nullptr, 0, 100, answerMessageBox);
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(questionSeen, "Trackmend is still at work on the set. Stop after this track and close?\r\n\r\nChoose "
                            "No to close when the work is done. Nothing is left half done either way.");
    EXPECT_TRUE(IsWindow(window));
    saveScreenshot(window, "repair-running");
    watch(false);
    WaitForSingleObject(asker, 5000);
    CloseHandle(asker);
    usePlatformCalls();
    EXPECT_TRUE(ask.answered) << "the window did not answer while the repair ran";
    EXPECT_GT(positions.size(), 2u) << "the bar did not move";
    EXPECT_FALSE(IsWindowVisible(item(IDC_PROGRESS)));
    for (int id : {IDC_TITLES, IDC_BROWSE, IDC_ABOUT, IDC_EXIT}) EXPECT_TRUE(IsWindowEnabled(item(id))) << id;
    EXPECT_EQ(textOf(item(IDC_EXIT)), "E&xit");
    std::string pane = textOf(item(IDC_REPORT));
    std::string ending = "Success! Your repaired image is now ready for testing!\r\n";
    ASSERT_GE(pane.size(), ending.size());
    EXPECT_EQ(pane.substr(pane.size() - ending.size()), ending);
    EXPECT_EQ(sizeOf(set.file("Track-02.iso")), static_cast<uint64_t>(titleTable[61].tracks[1].byteSize));
    HWND notepad = waitForNotepad();
    if (notepad != nullptr) PostMessageA(notepad, WM_CLOSE, 0, 0);
    SetCurrentDirectoryA(folder.path().c_str());
}

// Exit stops work at its next track: the tracks before it are at their
// sizes, those after it as they were, the report ends saying so, and Repair
// finishes the set. Closing during work and answering Yes stops it the same
// way, then closes.
TEST_F(MainWindow, StopEndsTheWorkAtItsNextTrack) {
    TemporaryFolder set;
    browseToCosmicFantasy(set, 2352 * 10);
    FakeSystem slow;
    slow.beforeCall = [](Call, int) { Sleep(2); };
    appState.system = &slow.calls();
    auto tracksAtTheirSizes = [&] {
        uint32_t count = 0;
        for (uint32_t slot = 0; slot < summarizeTitle(61).trackCount; ++slot) {
            bool audio = titleTable[61].tracks[slot].isAudio != 0;
            count += sizeOf(set.file(trackFileName(slot, audio))) == trackSize(61, slot) ? 1 : 0;
        }
        return count;
    };
    auto waitForTracks = [&](const char* line, size_t tracks) {
        for (int i = 0; i < 500 && backgroundWorkRunning(); ++i) {
            pumpMessages();
            std::string pane = textOf(item(IDC_REPORT));
            size_t seen = 0;
            for (size_t at = pane.find(line); at != std::string::npos; at = pane.find(line, at + 1)) ++seen;
            if (seen >= tracks) return;
            Sleep(10);
        }
    };
    SendMessageA(window, WM_COMMAND, IDC_REPAIR, 0);
    waitForTracks("Action:\t", 3);
    SendMessageA(window, WM_COMMAND, IDC_EXIT, 0);
    EXPECT_FALSE(IsWindowEnabled(item(IDC_EXIT))) << "Stop is asked once";
    EXPECT_TRUE(IsWindow(window));
    waitForWork();
    EXPECT_EQ(textOf(item(IDC_EXIT)), "E&xit");
    EXPECT_TRUE(IsWindowEnabled(item(IDC_EXIT)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_REPAIR))) << "the set still needs its repair";
    EXPECT_FALSE(IsWindowEnabled(item(IDC_EXPORT)));
    std::string pane = textOf(item(IDC_REPORT));
    size_t at = pane.find("Stopped as asked: ");
    ASSERT_NE(at, std::string::npos) << pane;
    unsigned done = 0, of = 0;
    ASSERT_EQ(std::sscanf(pane.c_str() + at, "Stopped as asked: %u of %u tracks", &done, &of), 2);
    EXPECT_EQ(of, summarizeTitle(61).trackCount);
    EXPECT_GE(done, 3u);
    EXPECT_LT(done, of);
    EXPECT_EQ(pane.substr(at), "Stopped as asked: " + std::to_string(done) + " of " + std::to_string(of) +
                                   " tracks were brought to their sizes; the rest are as they were, and no sheet "
                                   "was written. Repair the set again to finish it.\r\n");
    EXPECT_EQ(tracksAtTheirSizes(), done);
    // Repair again, and close: Yes stops at the next track, then closes. The
    // pane is emptied here, so that only the new report's lines are counted.
    SetWindowTextA(item(IDC_REPORT), "");
    SendMessageA(window, WM_COMMAND, IDC_REPAIR, 0);
    waitForTracks("Action:\t", done + 2);
    // The tracks the stopped repair finished are taken as they are now.
    EXPECT_NE(textOf(item(IDC_REPORT)).find("File:\tTrack-01.wav\r\nAction:\tNone, the file size is correct ("),
              std::string::npos);
    answerToGive = IDYES;
    SetTimer(nullptr, 0, 100, answerMessageBox);
    SendMessageA(window, WM_CLOSE, 0, 0);
    for (int i = 0; i < 500 && IsWindow(window); ++i) {
        pumpMessages();
        Sleep(10);
    }
    usePlatformCalls();
    EXPECT_FALSE(IsWindow(window)) << "the window did not close once the work stopped";
    uint32_t after = tracksAtTheirSizes();
    EXPECT_GT(after, done);
    EXPECT_LT(after, summarizeTitle(61).trackCount) << "the work was not stopped: it ran to its end";
    SetCurrentDirectoryA(folder.path().c_str());
}

// A folder of set folders dropped on the window is a library: Export for...
// exports each set that fits its title and is at its sizes on the work
// thread, its result in the pane as it ends.
TEST_F(MainWindow, ALibraryDroppedOnTheWindowIsExportedSetBySet) {
    TemporaryFolder root, out;
    CreateDirectoryA(root.file("good").c_str(), nullptr);
    CreateDirectoryA(root.file("short").c_str(), nullptr);
    writeTitleSet(root.file("good") + "\\", 33);
    writeTitleSet(root.file("short") + "\\", 33, {-2352 * 10});
    open();
    dropOnWindow(root.path().substr(0, root.path().size() - 1));
    std::string found = "Working Folder:\t" + root.path() +
                        "\r\n\r\nThis folder holds no track files itself, but 2 folder(s) of sets under it.";
    EXPECT_EQ(textOf(item(IDC_REPORT)).substr(0, found.size()), found);
    // Each set checked as the library is opened.
    std::string checked = "2 set(s): 1 at their sizes, 1 to repair, 0 that a repair cannot help, 0 without a "
                          "title.\r\n";
    std::string pane = textOf(item(IDC_REPORT));
    ASSERT_GE(pane.size(), checked.size());
    EXPECT_EQ(pane.substr(pane.size() - checked.size()), checked) << pane;
    EXPECT_TRUE(IsWindowEnabled(item(IDC_EXPORT)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_REPAIR))) << "a library's sets can be repaired";
    deviceToChoose = 1;  // mister: a folder for each game
    exportFolderToType = out.file("device");
    SetTimer(nullptr, 0, 100, answerExportDialog);
    SendMessageA(window, WM_COMMAND, IDC_EXPORT, 0);
    waitForWork();
    pane = textOf(item(IDC_REPORT));
    std::string summary = "2 set(s): 1 exported, 0 exported before, 1 left as they were, 0 failed.\r\n";
    ASSERT_GE(pane.size(), summary.size()) << pane;
    EXPECT_EQ(pane.substr(pane.size() - summary.size()), summary) << pane;
    // Named as redump's list of 2020 names the title's disc.
    std::string game = out.file("device") + "\\Bomberman '94 (Japan) (Sample)\\";
    EXPECT_NE(pane.find("Result:\tExported to " + game + "\r\n"), std::string::npos) << pane;
    EXPECT_TRUE(fileExists(game + "Bomberman '94 (Japan) (Sample).cue"));
    EXPECT_TRUE(fileExists(out.file("device") + "\\trackmend-exports.tsv"));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_EXPORT))) << "the library can be exported again";
    SetCurrentDirectoryA(folder.path().c_str());
}

// Files that fit another title than the chosen one: the window asks, and a
// yes switches the list to that title and checks the same folder again.
TEST_F(MainWindow, TheTitleTheFilesFitIsOfferedAndTakenWithOneClick) {
    TemporaryFolder set;
    writeTitleSet(set, 173, {0, 4 * 700});  // Implode (U), one track 700 samples long
    open();
    chooseTitle(26);
    answerToGive = IDYES;
    questionSeen.clear();
    SetTimer(nullptr, 0, 100, answerMessageBox);
    browseTo(set.file("Track-01.iso"));
    EXPECT_EQ(questionSeen, "The files in this folder do not fit \"Bikini Girls (U)\", but they fit \"Implode (U)\"."
                            "\r\n\r\nCheck them against \"Implode (U)\" instead?");
    EXPECT_EQ(SendMessageA(item(IDC_TITLES), CB_GETCURSEL, 0, 0), 173);
    EXPECT_EQ(textOf(item(IDC_TITLES)), "Implode (U)");
    EXPECT_EQ(textOf(item(IDC_REPORT)).find("Working Folder: " + set.path()), 0u);
    EXPECT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));
    SetCurrentDirectoryA(folder.path().c_str());
}

// Compressed tracks are browsed, listed with the size they decode to and
// decoded by Repair into WAV files holding what Debian's decoder makes of
// them (made beside them by the test command), padded to the track.
TEST_F(MainWindow, RepairDecodesCompressedTracksIntoExactWaveFiles) {
    for (const char* extension : {"mp3", "flac"}) {
        SCOPED_TRACE(extension);
        TemporaryFolder set;
        std::string encoded = std::string(TRACKMEND_ENCODED) + "\\Track-01." + extension;
        ASSERT_TRUE(CopyFileA(encoded.c_str(), set.file(std::string("Track-01.") + extension).c_str(), TRUE));
        writeSizedFile(set.file("Track-02.iso"), 636928);  // Bomberman '94 Taikenban (J), row 33
        open();
        chooseTitle(33);
        browseTo(set.file(std::string("Track-01.") + extension));
        EXPECT_NE(textOf(item(IDC_REPORT)).find(std::string("File:\t\tTrack-01.") + extension),
                  std::string::npos);
        EXPECT_NE(textOf(item(IDC_REPORT)).find("bytes\r\nDecoded Size:\t7,072,044 bytes of WAV\r\n"),
                  std::string::npos)
            << textOf(item(IDC_REPORT));
        ASSERT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));

        std::vector<LRESULT> positions = repairAndWait();
        std::string pane = textOf(item(IDC_REPORT));
        EXPECT_NE(pane.find(std::string("Action:\tDecoded 'Track-01.") + extension +
                            "' into 'Track-01.wav': 7,072,000 bytes of audio for the track's 7,077,168.\r\n"),
                  std::string::npos)
            << pane;
        std::string ending = "Success! Your repaired image is now ready for testing!\r\n";
        ASSERT_GE(pane.size(), ending.size());
        EXPECT_EQ(pane.substr(pane.size() - ending.size()), ending);
        EXPECT_GT(positions.size(), 1u) << "the bar did not move";
        std::string audio = readBytes(encoded + ".raw");
        audio.resize(7077168, '\0');
        std::string wave = readBytes(set.file("Track-01.wav"));
        ASSERT_EQ(wave.size(), 7077212u);
        EXPECT_EQ(littleEndian32At(wave, 40), 7077168u);
        EXPECT_TRUE(wave.compare(44, std::string::npos, audio) == 0) << "the audio is not the decoder's";
        EXPECT_EQ(readBytes(set.file("Bomberman '94 Taikenban (J).cue")).substr(0, 26), "FILE \"Track-01.wav\" WAVE\r\n");
        HWND notepad = waitForNotepad();
        if (notepad != nullptr) PostMessageA(notepad, WM_CLOSE, 0, 0);
        DestroyWindow(window);
        takeQuitMessage();
        SetCurrentDirectoryA(folder.path().c_str());
    }
}

// A set at its sizes is exported for the device chosen in the Export dialog,
// off the window's thread, into a folder of the game's own.
TEST_F(MainWindow, ExportForWritesTheDevicesLayoutWhereTheUserSaid) {
    TemporaryFolder set;
    writeTitleSet(set, 33);
    open();
    EXPECT_FALSE(IsWindowEnabled(item(IDC_EXPORT)));
    chooseTitle(33);
    browseTo(set.file("Track-02.iso"));
    ASSERT_TRUE(IsWindowEnabled(item(IDC_EXPORT)));
    deviceToChoose = 1;  // mister
    exportFolderToType = set.file("For MiSTer");
    SetTimer(nullptr, 0, 100, answerExportDialog);
    SendMessageA(window, WM_COMMAND, IDC_EXPORT, 0);
    while (backgroundWorkRunning()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pumpMessages();
    }
    EXPECT_EQ(deviceRuleSeen, "BIN/CUE, a folder a game; sheet lines of 127 characters at most");
    std::string game = set.file("For MiSTer\\Bomberman '94 (Japan) (Sample)\\");
    // The export's line goes under the scan's report.
    std::string pane = textOf(item(IDC_REPORT));
    EXPECT_EQ(pane.find("Working Folder: " + set.path()), 0u) << pane;
    std::string ending = "\r\n\r\nExported Bomberman '94 (Japan) (Sample) to " + game + "\r\n";
    ASSERT_GE(pane.size(), ending.size());
    EXPECT_EQ(pane.substr(pane.size() - ending.size()), ending);
    EXPECT_EQ(sizeOf(game + "Bomberman '94 (Japan) (Sample) (Track 1).bin"), 7077168u);
    EXPECT_EQ(sizeOf(game + "Bomberman '94 (Japan) (Sample) (Track 2).bin"), (225 + 636928 / 2048) * 2352u);
    EXPECT_EQ(readBytes(game + "Bomberman '94 (Japan) (Sample).cue").substr(0, 60),
              "FILE \"Bomberman '94 (Japan) (Sample) (Track 1).bin\" BINARY\r\n");
    EXPECT_TRUE(IsWindowEnabled(item(IDC_EXPORT)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_BROWSE)));
    SetCurrentDirectoryA(folder.path().c_str());
}

// MAME's CHD is offered only where chdman can run, and where it cannot the
// dialog says where chdman.exe goes, its words whole at every DPI the test
// command runs; a device chosen from the shorter list is still the device it
// names.
TEST_F(MainWindow, EveryTextFitsInTheExportDialogWhichOffersMameOnlyWhereChdmanCanRun) {
    TemporaryFolder set, tools;
    writeTitleSet(set, 33);
    open();
    chooseTitle(33);
    browseTo(set.file("Track-02.iso"));
    char path[32768];
    DWORD length = GetEnvironmentVariableA("PATH", path, sizeof path);
    std::string oldPath(path, length);
    for (bool chdman : {false, true}) {
        SCOPED_TRACE(chdman ? "with chdman" : "without chdman");
        if (chdman) {
            writeSizedFile(tools.file("chdman.exe"), 1);
            SetEnvironmentVariableA("PATH", (tools.path() + ";" + oldPath).c_str());
        }
        deviceToChoose = -1;  // no entry: the dialog's answer is then no export
        exportFolderToType = set.file("For libretro");
        SetTimer(nullptr, 0, 100, answerExportDialog);
        SendMessageA(window, WM_COMMAND, IDC_EXPORT, 0);
        waitForWork();
        ASSERT_EQ(deviceEntriesSeen.size(), chdman ? 9u : 8u);
        EXPECT_EQ(deviceEntriesSeen.front(), "redump - redump's own layout (DAT managers, most emulators)");
        EXPECT_EQ(deviceEntriesSeen.back(), chdman ? "mame - MAME" : "ares - ares");
        EXPECT_EQ(exportNoteSeen, chdman ? "" : "MAME is not offered: its CHD is made by chdman.exe (from MAME's own "
                                                "download), which is not beside Trackmend.exe.");
    }
    SetEnvironmentVariableA("PATH", oldPath.c_str());
    // libretro, the seventh entry, is still libretro's layout.
    deviceToChoose = 6;
    exportFolderToType = set.file("For libretro");
    SetTimer(nullptr, 0, 100, answerExportDialog);
    SendMessageA(window, WM_COMMAND, IDC_EXPORT, 0);
    waitForWork();
    EXPECT_EQ(deviceRuleSeen, "CUE with BINARY tracks");
    // Named as redump's list of 2020 names the title's disc.
    EXPECT_EQ(sizeOf(set.file("For libretro\\Bomberman '94 (Japan) (Sample).cue")) > 0, true);
    SetCurrentDirectoryA(folder.path().c_str());
}

// The system's folder picker behind the dialog's Browse button: it opens at
// the folder typed and its choice replaces the text.
HWND exportDialogOpen = nullptr;
std::string folderPickerCaption;

void CALLBACK answerFolderPicker(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND picker = nullptr;
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        char className[64] = "";
        GetClassNameA(top, className, sizeof className);
        if (top != exportDialogOpen && GetWindow(top, GW_OWNER) == exportDialogOpen && IsWindowVisible(top) &&
            std::string(className) == "#32770") {
            picker = top;
        }
    }
    if (picker == nullptr) return;
    KillTimer(nullptr, timer);
    char caption[256] = "";
    GetWindowTextA(picker, caption, sizeof caption);
    folderPickerCaption = caption;
    PostMessageA(picker, WM_COMMAND, IDOK, 0);
}

void CALLBACK finishBrowsedExportDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    // The picker has answered, and closed once the export dialog is enabled again.
    if (folderPickerCaption.empty() || !IsWindowEnabled(exportDialogOpen)) return;
    KillTimer(nullptr, timer);
    char folder[MAX_PATH] = "";
    GetDlgItemTextA(exportDialogOpen, IDC_EXPORT_FOLDER, folder, sizeof folder);
    folderAfterBrowse = folder;
    PostMessageA(exportDialogOpen, WM_COMMAND, IDCANCEL, 0);
}

void CALLBACK browseInExportDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    exportDialogOpen = FindWindowA("#32770", "Export for");
    if (exportDialogOpen == nullptr) return;
    KillTimer(nullptr, timer);
    SetDlgItemTextA(exportDialogOpen, IDC_EXPORT_FOLDER, exportFolderToType.c_str());
    PostMessageA(exportDialogOpen, WM_COMMAND, MAKEWPARAM(IDC_EXPORT_BROWSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(exportDialogOpen, IDC_EXPORT_BROWSE)));
    SetTimer(nullptr, 0, 200, answerFolderPicker);
    SetTimer(nullptr, 0, 300, finishBrowsedExportDialog);
}

TEST_F(MainWindow, TheExportDialogsBrowseButtonPicksTheFolder) {
    TemporaryFolder set;
    writeTitleSet(set, 33);
    CreateDirectoryA(set.file("Picked").c_str(), nullptr);
    open();
    chooseTitle(33);
    browseTo(set.file("Track-02.iso"));
    // Typed with a separator at its end, which the picker's answer lacks:
    // the text is the picker's.
    exportFolderToType = set.file("Picked\\");
    folderPickerCaption.clear();
    folderAfterBrowse.clear();
    SetTimer(nullptr, 0, 100, browseInExportDialog);
    SendMessageA(window, WM_COMMAND, IDC_EXPORT, 0);
    waitForWork();
    EXPECT_FALSE(folderPickerCaption.empty()) << "no folder picker opened";
    EXPECT_EQ(folderAfterBrowse, set.file("Picked"));
    EXPECT_EQ(textOf(item(IDC_REPORT)).find("Exported"), std::string::npos) << "Cancel exports nothing";
    SetCurrentDirectoryA(folder.path().c_str());
}

// A scan that decodes compressed tracks for their lengths runs off the
// window's thread: the window answers while it runs, with its status line.
TEST_F(MainWindow, AScanOfCompressedTracksLeavesTheWindowAnswering) {
    TemporaryFolder set;
    std::string encoded = std::string(TRACKMEND_ENCODED) + "\\Track-01.flac";
    ASSERT_TRUE(CopyFileA(encoded.c_str(), set.file("Track-01.flac").c_str(), TRUE));
    writeSizedFile(set.file("Track-02.iso"), 636928);
    open();
    chooseTitle(33);
    std::string flac = set.file("Track-01.flac");
    pathToType = std::wstring(flac.begin(), flac.end());
    SetTimer(nullptr, 0, 100, answerFileDialog);
    SendMessageA(window, WM_COMMAND, IDC_BROWSE, 0);
    EXPECT_TRUE(backgroundWorkRunning()) << "the scan ran on the window's thread";
    EXPECT_TRUE(IsWindowVisible(item(IDC_STATUS)));
    EXPECT_FALSE(IsWindowEnabled(item(IDC_BROWSE)));
    waitForWork();
    EXPECT_NE(textOf(item(IDC_REPORT)).find("File:\t\tTrack-01.flac\r\nFile Size:\t"), std::string::npos);
    EXPECT_NE(textOf(item(IDC_REPORT)).find("bytes\r\nDecoded Size:\t7,072,044 bytes of WAV\r\n"), std::string::npos)
        << textOf(item(IDC_REPORT));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_REPAIR)));
    EXPECT_FALSE(IsWindowEnabled(item(IDC_EXPORT))) << "compressed tracks need the repair's decoding first";
    SetCurrentDirectoryA(folder.path().c_str());
}

// What a set's files hold is decided before their sizes, in the real window
// as in the command line: a FLAC that does not decode and a WAV file of
// 48 kHz audio are offered nothing, a WAV file of its track's audio behind a
// LIST chunk a repair, a FLAC at its size a repair that decodes it; neither
// of the last two an export.
TEST_F(MainWindow, WhatTheFilesHoldDecidesWhatIsOffered) {
    std::string flac = readBytes(std::string(TRACKMEND_ENCODED) + "\\Track-01.flac");
    uint32_t audio = 7077212 - 44;
    WaveFields rate;
    rate.sampleRate = 48000;
    rate.byteRate = 192000;
    std::string list = waveHeaderBytes(WaveFields{}, audio + 48, audio);
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        std::string line;  // in the pane
        bool repair;
    } cases[] = {
        {"a FLAC cut in half", "Track-01.flac", flac.substr(0, flac.size() / 2),
         "Size Error:\tIt cannot be decoded (the reason is above); a repair cannot make it this track.\r\n", false},
        {"a WAV file of 48 kHz audio", "Track-01.wav",
         waveHeaderBytes(rate, audio + 36 + 9000, audio + 9000) + std::string(audio + 9000, '\0'),
         "Size Error:\tIt holds no CD audio (the reason is above); a repair cannot make it this track.\r\n", false},
        {"the track's audio behind a LIST chunk", "Track-01.wav",
         list.substr(0, 36) + "LIST" + std::string("\x04\0\0\0INFO", 8) + "data" + list.substr(40, 4) +
             std::string(audio, '\0'),
         "Warning:\t'Track-01.wav' is at its size, but other chunks stand around its audio", true},
        {"a FLAC at its size", "Track-01.flac", readBytes(std::string(TRACKMEND_ENCODED) + "\\Track-01-exact.flac"),
         "No size-mismatch errors were detected, but 1 track(s) are compressed: Repair decodes each into its WAV "
         "file first.\r\n",
         true},
    };
    open();
    chooseTitle(33);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder set;
        writeBytes(set.file(c.name), c.bytes);
        writeSizedFile(set.file("Track-02.iso"), 636928);  // Bomberman '94 Taikenban (J), row 33
        browseTo(set.file("Track-02.iso"));
        std::string pane = textOf(item(IDC_REPORT));
        EXPECT_NE(pane.find(c.line), std::string::npos) << pane;
        EXPECT_EQ(IsWindowEnabled(item(IDC_REPAIR)) != FALSE, c.repair);
        EXPECT_FALSE(IsWindowEnabled(item(IDC_EXPORT)));
    }
    SetCurrentDirectoryA(folder.path().c_str());
}

// One rule for closing, wherever the focus is: Escape in the report pane
// and Alt+F4 on the title list ask before a report is lost, and close at
// once when there is none; a close asked for during work and answered No
// (not to stop after this track) closes once the work has ended.
TEST_F(MainWindow, EveryCloseAsksBeforeAReportIsLostAndWaitsForTheWork) {
    TemporaryFolder set;
    writeSizedFile(set.file("Bikini.iso"), 9205760);
    open();
    chooseTitle(26);
    browseTo(set.file("Bikini.iso"));
    struct Way {
        const char* name;
        int control;
        UINT message;
        WPARAM key;
    } ways[] = {{"Escape in the pane", IDC_REPORT, WM_KEYDOWN, VK_ESCAPE},
                {"Alt+F4 on the title list", IDC_TITLES, WM_SYSKEYDOWN, VK_F4}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SetFocus(item(way.control));
        answerToGive = IDNO;
        questionSeen.clear();
        SetTimer(nullptr, 0, 100, answerMessageBox);
        pressThroughTheLoop(item(way.control), way.message, way.key);
        EXPECT_EQ(questionSeen, "Close Trackmend? The report in the window will be lost.");
        EXPECT_TRUE(IsWindow(window));
    }
    // With the title's track list alone, Alt+F4 on the list closes at once.
    appState.reportShown = false;
    SetFocus(item(IDC_TITLES));
    pressThroughTheLoop(item(IDC_TITLES), WM_SYSKEYDOWN, VK_F4);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(takeQuitMessage(), 0);

    TemporaryFolder big;
    browseToCosmicFantasy(big, 2352 * 10);
    SendMessageA(window, WM_COMMAND, IDC_REPAIR, 0);
    ASSERT_TRUE(backgroundWorkRunning());
    answerToGive = IDNO;
    SetTimer(nullptr, 0, 100, answerMessageBox);
    SendMessageA(window, WM_CLOSE, 0, 0);
    if (IsWindow(window)) {
        EXPECT_TRUE(backgroundWorkRunning()) << "closed before the work ended";
    }
    waitForWork();
    EXPECT_FALSE(IsWindow(window)) << "the window stayed open after the work";
    EXPECT_EQ(takeQuitMessage(), 0);
    EXPECT_EQ(sizeOf(big.file("Track-02.iso")), static_cast<uint64_t>(titleTable[61].tracks[1].byteSize));
    HWND notepad = waitForNotepad();
    if (notepad != nullptr) PostMessageA(notepad, WM_CLOSE, 0, 0);
    SetCurrentDirectoryA(folder.path().c_str());
}

namespace {

// The client area's pixels as the screen shows them, the window above any
// other (a Notepad a repair opened, say).
std::vector<uint32_t> clientPixels(HWND window) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (int i = 0; i < 5; ++i) {
        pumpMessages();
        Sleep(100);
    }
    RECT client;
    GetClientRect(window, &client);
    return pixelsOf(window, client.right, client.bottom);
}

}  // namespace

// A window made larger and then maximized and restored paints as a window
// that opened at that size: no text wrapped twice, no control left behind.
TEST_F(MainWindow, AResizedWindowPaintsAsAFreshOneOfItsSize) {
    open();
    chooseTitle(26);
    RECT opened;
    GetWindowRect(window, &opened);
    int width = opened.right - opened.left + 180, height = opened.bottom - opened.top + 120;
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(window, SW_MAXIMIZE);
    ShowWindow(window, SW_RESTORE);
    SetFocus(item(IDC_TITLES));
    std::vector<uint32_t> resized = clientPixels(window);
    DestroyWindow(window);
    takeQuitMessage();
    // The size it was left at, which the next one opens with.
    open();
    chooseTitle(26);
    SetFocus(item(IDC_TITLES));
    RECT fresh;
    GetWindowRect(window, &fresh);
    ASSERT_EQ(fresh.right - fresh.left, width);
    ASSERT_EQ(fresh.bottom - fresh.top, height);
    std::vector<uint32_t> again = clientPixels(window);
    ASSERT_EQ(resized.size(), again.size());
    size_t differing = 0;
    for (size_t i = 0; i < resized.size(); ++i) differing += (resized[i] & 0xFFFFFF) != (again[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u) << "of " << resized.size() << " pixels";
}

namespace {

// Keys as a user presses them: through the system's input, to the window
// with the keyboard focus, each down and up.
void pressKey(WORD key, bool shift = false) {
    std::vector<INPUT> inputs;
    auto add = [&](WORD virtualKey, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (shift) add(VK_SHIFT, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void typeKeys(const std::string& text) {
    for (char c : text) {
        SHORT key = VkKeyScanA(c);
        pressKey(static_cast<WORD>(key & 0xFF), (key & 0x100) != 0);
    }
}

void pressWithAlt(WORD key) {
    keybd_event(VK_MENU, 0, 0, 0);
    pressKey(key);
    keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
}

// A box the program is to show, answered with keys once it is up: what it
// said and the button a key press would take (the one with the focus) are
// kept, and look sees it first.
struct ExpectedBox {
    ExpectedBox(const char* caption, std::string keys, WORD key, WORD alt = 0,
                std::function<void(HWND box)> look = nullptr)
        : caption(caption), keys(std::move(keys)), key(key), alt(alt), look(std::move(look)) {}

    const char* caption;
    std::string keys;  // typed first (a folder's path, say), after Alt with alt where not 0
    WORD key;          // then pressed, where not 0
    WORD alt;
    std::function<void(HWND box)> look;
    std::string said;
    int defaultButton = 0;
    bool seen = false;
};
std::vector<ExpectedBox*> boxesToAnswer;

void CALLBACK answerBoxesWithKeys(HWND, UINT, UINT_PTR, DWORD) {
    if (boxesToAnswer.empty()) return;
    ExpectedBox& expected = *boxesToAnswer.front();
    HWND box = GetForegroundWindow();
    char caption[128] = "";
    if (box != nullptr) GetWindowTextA(box, caption, sizeof caption);
    if (box == nullptr || std::strcmp(caption, expected.caption) != 0 || !IsWindowEnabled(box) || !IsWindowVisible(box)) {
        return;
    }
    boxesToAnswer.erase(boxesToAnswer.begin());
    expected.seen = true;
    char words[1024] = "";
    GetDlgItemTextA(box, 0xFFFF, words, sizeof words);  // a message box's text
    expected.said = words;
    // The box may be another thread's (the work's): its focus, as that thread has it.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &thread);
    expected.defaultButton = thread.hwndFocus != nullptr && GetParent(thread.hwndFocus) == box
                                 ? GetDlgCtrlID(thread.hwndFocus) : 0;
    if (expected.look) expected.look(box);
    if (expected.alt != 0) pressWithAlt(expected.alt);
    typeKeys(expected.keys);
    if (expected.key != 0) pressKey(expected.key);
}

}  // namespace

// The program used by keys alone, as the system delivers them: a set
// opened with Browse before any title is chosen is identified; Stop has
// the focus while work runs and Escape asks whether to stop, No the key's
// answer; typing "implode" over the report asks once, No by default; a file
// typed as the export folder keeps the dialog open with why and is not
// kept; "Replace them?" defaults to No. Screenshots of each step are saved.
TEST_F(MainWindow, EverythingByKeysAloneWithTheSafeAnswersAsDefaults) {
    TemporaryFolder set;
    writeSizedFile(set.file("Bikini.iso"), 9205760);
    open();
    SetForegroundWindow(window);
    UINT_PTR answerer = SetTimer(nullptr, 0, 50, answerBoxesWithKeys);
    // Keys go through the program's own loop, the dialog manager first.
    auto pumpFor = [&](DWORD milliseconds, const std::function<bool()>& done = nullptr) {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds && !(done && done())) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG taken;
            while (PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE)) {
                if (IsWindow(window) && handledByMainWindow(window, &taken)) continue;
                TranslateMessage(&taken);
                DispatchMessageA(&taken);
            }
        }
    };
    auto focusIs = [&](int id) { return GetFocus() == item(id); };

    // Browse before a title: Tab to it, Enter, the file's path and Enter.
    ASSERT_TRUE(IsWindowEnabled(item(IDC_BROWSE)));
    ExpectedBox fileDialog{"Browse for your ISO/WAV Track File Set. Select any file, ISO/WAV, then click Open.",
                           set.file("Bikini.iso"), VK_RETURN};
    boxesToAnswer = {&fileDialog};
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    pumpFor(2000, [&] { return focusIs(IDC_BROWSE); });
    ASSERT_TRUE(focusIs(IDC_BROWSE));
    pressKey(VK_RETURN);
    pumpFor(10000, [&] { return fileDialog.seen && !backgroundWorkRunning() && focusIs(IDC_REPAIR); });
    EXPECT_EQ(SendMessageA(item(IDC_TITLES), CB_GETCURSEL, 0, 0), 26);
    std::string report = textOf(item(IDC_REPORT));
    EXPECT_EQ(report.find("Working Folder: " + set.path()), 0u) << report;
    ASSERT_TRUE(focusIs(IDC_REPAIR));

    // Repair with Enter, on a slow disk: Stop has the focus, and Escape asks
    // whether to stop; a key's answer is No, and the work goes on to its end.
    FakeSystem slow;
    slow.beforeCall = [](Call, int) { Sleep(80); };
    appState.system = &slow.calls();
    ExpectedBox stop{"Trackmend", "", VK_RETURN};
    boxesToAnswer = {&stop};
    pressKey(VK_RETURN);
    pumpFor(3000, [&] { return backgroundWorkRunning(); });
    ASSERT_TRUE(backgroundWorkRunning());
    EXPECT_TRUE(focusIs(IDC_EXIT)) << "the focus is not on Stop";
    saveScreenshot(window, "keys-work-running");
    pressKey(VK_ESCAPE);
    pumpFor(20000, [&] { return stop.seen && !backgroundWorkRunning(); });
    appState.system = &kNativeSystemCalls;
    EXPECT_EQ(stop.said, "Stop the work after this track? What is done so far stays done, and nothing is left half "
                         "done.");
    EXPECT_EQ(stop.defaultButton, IDNO);
    // A set that was at its sizes opens no sheet in Notepad: the window keeps the keys.
    EXPECT_TRUE(fileExists(set.file("Bikini Girls (U).cue"))) << "the repair did not go on to its end";

    // Typing over the report: one question when the typing pauses, No by default.
    ExpectedBox another{"Trackmend", "", VK_RETURN};
    boxesToAnswer = {&another};
    for (int k = 0; k < 3 && !focusIs(IDC_TITLES); ++k) {
        pressKey(VK_TAB, true);
        pumpFor(300);
    }
    ASSERT_TRUE(focusIs(IDC_TITLES));
    typeKeys("implode");
    pumpFor(200);
    EXPECT_EQ(SendMessageA(item(IDC_TITLES), CB_GETCURSEL, 0, 0), 173);
    saveScreenshot(window, "keys-typed-title");
    pumpFor(kTypingPauseMilliseconds + 3000, [&] { return another.seen; });
    pumpFor(300);
    EXPECT_EQ(another.said, "Show another title? The report in the window will be lost.");
    EXPECT_EQ(another.defaultButton, IDNO);
    EXPECT_EQ(SendMessageA(item(IDC_TITLES), CB_GETCURSEL, 0, 0), 26);

    // Export for... (Alt+P): a file typed as the folder keeps the dialog
    // open with why, and is not kept; then a folder that will do.
    std::string exports = set.file("Exports");
    // The dialog centred on the window; Alt+F puts the focus on the folder's
    // field with its text chosen, typed over with a file's path.
    HWND dialog = nullptr;
    bool centred = false, stayedOpen = false, onTheField = false;
    ExpectedBox exportDialog{"Export for", set.file("Bikini.iso"), VK_RETURN, 'F', [&](HWND box) {
                                 dialog = box;
                                 RECT frame, inner;
                                 GetWindowRect(window, &frame);
                                 GetWindowRect(box, &inner);
                                 centred = std::abs((inner.left + inner.right) - (frame.left + frame.right)) <= 2 &&
                                           std::abs((inner.top + inner.bottom) - (frame.top + frame.bottom)) <= 2;
                                 saveScreenshot(box, "keys-export-dialog");
                             }};
    ExpectedBox reason{"Trackmend", "", VK_RETURN};
    // The dialog again, its folder's field chosen: a folder that will do.
    ExpectedBox dialogAgain{"Export for", exports, VK_RETURN, 0, [&](HWND box) {
                                stayedOpen = box == dialog;
                                HWND field = GetDlgItem(box, IDC_EXPORT_FOLDER);
                                GUITHREADINFO thread{};
                                thread.cbSize = sizeof thread;
                                GetGUIThreadInfo(GetCurrentThreadId(), &thread);
                                onTheField = thread.hwndFocus == field;
                            }};
    boxesToAnswer = {&exportDialog, &reason, &dialogAgain};
    pressWithAlt('P');
    pumpFor(15000, [&] { return dialogAgain.seen && !IsWindow(dialog) && !backgroundWorkRunning(); });
    EXPECT_TRUE(centred) << "the dialog is not centred on the window";
    EXPECT_EQ(reason.said,
              "'" + set.file("Bikini.iso") + "' is a file, not a folder. Type or choose a folder to export into.");
    EXPECT_TRUE(stayedOpen) << "the dialog closed";
    EXPECT_TRUE(onTheField);
    EXPECT_EQ(setting("ExportFolder"), exports);
    std::string pane = textOf(item(IDC_REPORT));
    EXPECT_NE(pane.find("No changes were made.\r\n\r\nExported "), std::string::npos) << pane;
    EXPECT_NE(pane.find(" to " + exports + "\\\r\n"), std::string::npos) << pane;

    // Again into the same folder: the files are there, and No, the key's
    // answer, keeps them.
    ExpectedBox again{"Export for", "", VK_RETURN};
    ExpectedBox replace{"Trackmend", "", VK_RETURN};
    boxesToAnswer = {&again, &replace};
    pressWithAlt('P');
    pumpFor(10000, [&] { return replace.seen && !backgroundWorkRunning(); });
    pumpFor(300);
    std::string question = "' and the export's other files are there already. Replace them?";
    ASSERT_GT(replace.said.size(), question.size()) << replace.said;
    EXPECT_EQ(replace.said.substr(replace.said.size() - question.size()), question);
    EXPECT_EQ(replace.defaultButton, IDNO);
    pane = textOf(item(IDC_REPORT));
    EXPECT_NE(pane.find("Nothing was written, as you chose: "), std::string::npos) << pane;
    EXPECT_EQ(pane.find("Error:"), std::string::npos) << pane;
    KillTimer(nullptr, answerer);
    boxesToAnswer.clear();
    // The repair listed the set through the slow disk's calls, which its
    // record gives its memory back through: gone before they are.
    appState.scanned = OpenedSet{};
    SetCurrentDirectoryA(folder.path().c_str());
}

namespace {

// The folder picker "Open a folder" opens: the folder to choose is put into
// it, then OK.
std::wstring folderToPick;
bool folderPickerSeen = false;

void CALLBACK answerOpenFolder(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND owner = static_cast<HWND>(appState.mainWindow);
    HWND picker = GetForegroundWindow();
    char className[16] = "";
    if (picker != nullptr) GetClassNameA(picker, className, sizeof className);
    if (picker == nullptr || picker == owner || GetWindow(picker, GW_OWNER) != owner ||
        std::strcmp(className, "#32770") != 0 || !IsWindowVisible(picker)) {
        return;
    }
    KillTimer(nullptr, timer);
    folderPickerSeen = true;
    SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folderToPick.c_str()));
    PostMessageA(picker, WM_COMMAND, IDOK, 0);
}

}  // namespace

// A library opened with the system menu's "Open a folder", not dropped:
// verified against the built-in data on the work thread, the status line
// saying which set of how many, each set's verdict in the pane, then
// exported set by set.
TEST_F(MainWindow, ALibraryOpenedFromTheSystemMenuIsVerifiedAndExportedSetBySet) {
    TemporaryFolder root, out;
    CreateDirectoryA(root.file("good").c_str(), nullptr);
    CreateDirectoryA(root.file("short").c_str(), nullptr);
    writeTitleSet(root.file("good") + "\\", 33);
    writeTitleSet(root.file("short") + "\\", 33, {-2352 * 10});
    open();
    HMENU menu = GetSystemMenu(window, FALSE);
    EXPECT_NE(GetMenuState(menu, IDM_VERIFY, MF_BYCOMMAND) & MF_GRAYED, 0u) << "Verify is on with nothing open";
    // The picker opens where the last set was found: here, the library.
    WritePrivateProfileStringA("TrackmendSettings", "LastPath", root.path().c_str(), appState.settingsPath);
    folderToPick = std::wstring(root.path().begin(), root.path().end());
    folderPickerSeen = false;
    SetTimer(nullptr, 0, 100, answerOpenFolder);
    SendMessageA(window, WM_SYSCOMMAND, IDM_OPEN_FOLDER, 0);
    waitForWork();
    ASSERT_TRUE(folderPickerSeen);
    std::string found = "Working Folder:\t" + root.path() +
                        "\r\n\r\nThis folder holds no track files itself, but 2 folder(s) of sets under it.";
    EXPECT_EQ(textOf(item(IDC_REPORT)).substr(0, found.size()), found);
    EXPECT_EQ(GetMenuState(menu, IDM_VERIFY, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // A slow disk, so that the status line is seen.
    FakeSystem slow;
    slow.beforeCall = [](Call, int) { Sleep(1); };
    appState.system = &slow.calls();
    std::vector<std::string> statuses;
    SendMessageA(window, WM_SYSCOMMAND, IDM_VERIFY, 0);
    EXPECT_NE(GetMenuState(menu, IDM_OPEN_FOLDER, MF_BYCOMMAND) & MF_GRAYED, 0u) << "a folder can be opened during work";
    while (backgroundWorkRunning()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pumpMessages();
        std::string status = textOf(item(IDC_STATUS));
        if (status.rfind("Set ", 0) == 0 && (statuses.empty() || statuses.back() != status)) statuses.push_back(status);
    }
    appState.system = &kNativeSystemCalls;
    EXPECT_FALSE(statuses.empty()) << "no set N of M";
    for (const std::string& status : statuses) {
        EXPECT_TRUE(status.rfind("Set 1 of 2", 0) == 0 || status.rfind("Set 2 of 2", 0) == 0) << status;
    }
    std::string pane = textOf(item(IDC_REPORT));
    std::string result = "Title:\tBomberman '94 Taikenban (J)\r\nResult:\t";
    EXPECT_NE(pane.find("\r\n\r\nLibrary:\t" + root.path() + "\r\nVerified Against:\tthe data built into Trackmend"),
              std::string::npos)
        << pane;
    EXPECT_NE(pane.find("Set:\t" + root.path() + "good\\\r\n" + result), std::string::npos) << pane;
    EXPECT_NE(pane.find("Set:\t" + root.path() + "short\\\r\n" + result + "Left as it was: its files are not at their "
                                                                         "sizes."),
              std::string::npos)
        << pane;
    EXPECT_NE(pane.find("2 set(s): "), std::string::npos) << pane;
    EXPECT_NE(pane.find(" 1 not verified.\r\n"), std::string::npos) << pane;
    saveScreenshot(window, "library-verified");

    deviceToChoose = 1;  // mister: a folder for each game
    exportFolderToType = out.file("device");
    SetTimer(nullptr, 0, 100, answerExportDialog);
    SendMessageA(window, WM_COMMAND, IDC_EXPORT, 0);
    waitForWork();
    pane = textOf(item(IDC_REPORT));
    std::string summary = "2 set(s): 1 exported, 0 exported before, 1 left as they were, 0 failed.\r\n";
    ASSERT_GE(pane.size(), summary.size()) << pane;
    EXPECT_EQ(pane.substr(pane.size() - summary.size()), summary) << pane;
    EXPECT_TRUE(fileExists(out.file("device") + "\\Bomberman '94 (Japan) (Sample)\\Bomberman '94 (Japan) (Sample).cue"));
    appState.scanned = OpenedSet{};
    SetCurrentDirectoryA(folder.path().c_str());
}
