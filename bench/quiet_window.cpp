// The window side for the benchmarks, which link the engine for its title
// table and time whole processes: nothing is shown and nothing is asked.
#include "platform/window.h"

void setPaneText(WindowHandle, const char*) {}
void appendPaneText(WindowHandle, const char*) {}
void enableButton(WindowHandle, Button, bool) {}
int selectedTitleIndex(WindowHandle) { return -1; }
void repaintNow(WindowHandle) {}
bool chooseTrackFile(WindowHandle, const char*, char*, const char*) { return false; }
void openInTextEditor(WindowHandle, const char*, const char*) {}
void showErrorBox(const char*) {}
