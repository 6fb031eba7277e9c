#pragma once
#include <functional>
#include <string>

#include "shell/app_state.h"

// What the window commands need from the main window. The Windows program
// answers with the real dialog, the tests with a recorder.

// Replaces the whole text of the report pane.
void setPaneText(WindowHandle mainWindow, const char* text);
// Adds text at the end of the report pane and keeps it in view. Text added
// from another thread than the window's waits until the window's thread
// flushes it (below), in the order it came.
void appendPaneText(WindowHandle reportPane, const char* text);
void flushPaneText(WindowHandle reportPane);
// The buttons the commands turn on and off.
// kVerify: the commands that verify what was opened.
enum class Button { kBrowse, kRepair, kExport, kVerify };
void enableButton(WindowHandle mainWindow, Button button, bool enabled);
// Index of the title list's selected entry; -1 when none is selected.
int selectedTitleIndex(WindowHandle mainWindow);
void repaintNow(WindowHandle mainWindow);
// Asks for one file. filter is a list of NUL-terminated texts ended by an
// empty one. path (kMaxPath bytes) names the initial folder on entry and
// receives the chosen file; it is left alone when nothing was chosen. A
// path this program cannot open is not chosen: path receives as much of it
// as it can show.
enum class FileChoice {
    kChosen,
    kCancelled,
    kTooLong,   // longer than kMaxPath - 1 characters
    kNameLost,  // holds characters the system's narrow text cannot hold; path shows each as '?'
};
FileChoice chooseTrackFile(WindowHandle owner, const char* dialogTitle, char* path, const char* filter);
// Asks for a folder, opened at path (kMaxPath bytes), which receives the
// folder chosen, as chooseTrackFile does a file.
FileChoice chooseFolder(WindowHandle owner, const char* dialogTitle, char* path);
// Why a folder typed to export into cannot take the export, in the window's
// words; empty where it can.
using ExportFolderReason = std::function<std::string(const char* folder)>;
// Asks for the device to export for (an index of kDeviceLayouts) and the
// folder to write into (kMaxPath bytes, a proposal on entry); false when the
// user cancelled. A folder with a reason is not taken: the dialog says why
// and stays open.
bool chooseExport(WindowHandle owner, int* device, char* folder, const ExportFolderReason& reason);
// Asks the user a yes-or-no question; true for yes. No is the answer a key
// press gives unless the user moves to Yes: every question asks before
// something is lost or replaced, and No keeps it.
bool askUser(WindowHandle mainWindow, const char* question);
// Selects the title of row in the title list, as the user would.
void selectTitle(WindowHandle mainWindow, int row);
// Puts the keyboard focus on a button.
void focusButton(WindowHandle mainWindow, Button button);
void openInTextEditor(WindowHandle owner, const char* fileName, const char* folder);
// A modal error box without an owner window.
void showErrorBox(const char* text);
