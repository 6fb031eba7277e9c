#include "support/fake_window.h"

#include <cstdio>
#include <cstring>

#include "shell/app_state.h"
#include "shell/window.h"

FakeWindow fakeWindow;

void resetFakeWindow() { fakeWindow = FakeWindow{}; }

// A button never enabled or disabled counts as disabled; find() keeps the question from adding an
// entry.
bool buttonEnabled(Button button) {
    auto found = fakeWindow.buttons.find(button);
    return found != fakeWindow.buttons.end() && found->second;
}

void setPaneText(WindowHandle, const char* text) {
    fakeWindow.pane = text;
    ++fakeWindow.paneReplacements;
}

void appendPaneText(WindowHandle, const char* text) { fakeWindow.pane += text; }

void flushPaneText(WindowHandle) {}

void enableButton(WindowHandle, Button button, bool enabled) { fakeWindow.buttons[button] = enabled; }

int selectedTitleIndex(WindowHandle) { return fakeWindow.selectedIndex; }

void repaintNow(WindowHandle) { ++fakeWindow.repaints; }

FileChoice chooseTrackFile(WindowHandle, const char*, char* path, const char*) {
    fakeWindow.dialogFolder = path;
    if (fakeWindow.chosenPath.empty()) return FileChoice::kCancelled;
    std::strcpy(path, fakeWindow.chosenPath.substr(0, kMaxPath - 1).c_str());
    // A path of kMaxPath - 1 characters still fits with its terminating null; one more is cut
    // above and told as kTooLong, whatever choice says.
    return fakeWindow.chosenPath.size() >= kMaxPath ? FileChoice::kTooLong : fakeWindow.choice;
}

FileChoice chooseFolder(WindowHandle, const char*, char* path) {
    fakeWindow.dialogFolder = path;
    if (fakeWindow.chosenFolder.empty()) return FileChoice::kCancelled;
    std::snprintf(path, kMaxPath, "%s", fakeWindow.chosenFolder.c_str());
    return FileChoice::kChosen;
}

// Each folder typed is OK'd in turn, as a user would after the dialog said
// why one would not do; the proposal when none is typed.
bool chooseExport(WindowHandle, int* device, char* folder, const ExportFolderReason& reason) {
    fakeWindow.proposedExportFolder = folder;
    fakeWindow.exportFolderReasons.clear();
    if (fakeWindow.exportDevice < 0) return false;
    std::vector<std::string> typed = fakeWindow.exportFolders;
    if (typed.empty()) typed.push_back(folder);
    for (const std::string& attempt : typed) {
        std::string why = reason(attempt.c_str());
        if (!why.empty()) {
            fakeWindow.exportFolderReasons.push_back(why);
            continue;
        }
        *device = fakeWindow.exportDevice;
        std::snprintf(folder, kMaxPath, "%s", attempt.c_str());
        return true;
    }
    return false;  // the user gave up: Cancel
}

bool askUser(WindowHandle, const char* question) {
    fakeWindow.questions.push_back(question);
    return fakeWindow.answerYes;
}

void selectTitle(WindowHandle, int row) { fakeWindow.selectedIndex = row; }

// The real window's focus is tested in the real window.
void focusButton(WindowHandle, Button) {}

void openInTextEditor(WindowHandle, const char* fileName, const char* folder) {
    fakeWindow.editorFiles.push_back(std::string(folder) + fileName);
}

void showErrorBox(const char* text) { fakeWindow.errorBoxes.push_back(text); }

WindowFakeSystem::WindowFakeSystem() { appState.system = &fake.calls(); }

// The set's lock the window took through these calls (a repair's) is let
// go through them: the window keeps the set, and the calls go with this.
WindowFakeSystem::~WindowFakeSystem() {
    appState.scanned.lock = FolderLock{kNativeSystemCalls};
    appState.system = &kExclusiveSystemCalls;
}
