// The window side for the benchmark: the report is dropped, the chosen file is
// the set being repaired.
#include <cstring>

#include "bench/quiet_window.h"
#include "platform/window.h"

char benchTrackPath[kMaxPath];
int benchTitleRow;

void setPaneText(WindowHandle, const char*) {}
void appendPaneText(WindowHandle, const char*) {}
void enableButton(WindowHandle, Button, bool) {}
int selectedTitleIndex(WindowHandle) { return benchTitleRow; }
void repaintNow(WindowHandle) {}
bool chooseTrackFile(WindowHandle, const char*, char* path, const char*) {
    std::memcpy(path, benchTrackPath, kMaxPath);
    return true;
}
void openInTextEditor(WindowHandle, const char*, const char*) {}
void showErrorBox(const char*) {}
