#include "support/fake_window.h"

#include <cstdio>
#include <cstring>

#include "shell/app_state.h"
#include "shell/window.h"

FakeWindow fakeWindow;

void resetFakeWindow() { fakeWindow = FakeWindow{}; }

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
    return fakeWindow.chosenPath.size() >= kMaxPath ? FileChoice::kTooLong : fakeWindow.choice;
}

bool chooseExport(WindowHandle, int* device, char* folder) {
    fakeWindow.proposedExportFolder = folder;
    if (fakeWindow.exportDevice < 0) return false;
    *device = fakeWindow.exportDevice;
    if (!fakeWindow.exportFolder.empty()) std::snprintf(folder, kMaxPath, "%s", fakeWindow.exportFolder.c_str());
    return true;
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
    appState.system = &kNativeSystemCalls;
}
