#pragma once
#include <map>
#include <string>
#include <vector>

#include "shell/window.h"

// What the engine showed and set, as a window would have it.
struct FakeWindow {
    std::string pane;
    int paneReplacements = 0;
    std::map<Button, bool> buttons;  // absent: never touched
    int selectedIndex = -1;
    std::string chosenPath;  // what the file dialog returns; empty: cancelled
    std::string dialogFolder;  // the folder the file dialog (or the folder picker) was opened in
    std::string chosenFolder;  // what the folder picker returns; empty: cancelled
    FileChoice choice = FileChoice::kChosen;  // its answer for a path that fits
    std::vector<std::string> errorBoxes;
    std::vector<std::string> questions;  // every question asked
    bool answerYes = false;              // the answer to each
    std::vector<std::string> editorFiles;  // folder + name of every sheet opened
    int exportDevice = -1;                 // what the export question answers; -1: cancelled
    std::vector<std::string> exportFolders;  // typed in turn with it; none: the proposal stands
    std::vector<std::string> exportFolderReasons;  // what the dialog said of each it did not take
    std::string proposedExportFolder;      // what the question proposed
    int repaints = 0;
};

extern FakeWindow fakeWindow;

// Empties the fake window.
void resetFakeWindow();

bool buttonEnabled(Button button);

#include "support/fake_system.h"

// The fake system calls in front of the window's commands for the lifetime
// of the object; the platform's again after it, with the scanned set's lock
// let go.
class WindowFakeSystem {
public:
    WindowFakeSystem();
    ~WindowFakeSystem();
    WindowFakeSystem(const WindowFakeSystem&) = delete;
    WindowFakeSystem& operator=(const WindowFakeSystem&) = delete;

    FakeSystem fake;
};
