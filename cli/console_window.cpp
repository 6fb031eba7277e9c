// The command line's side of the window seam: the report goes to standard
// output, the title and the path come from the arguments.
#include <cstdio>
#include <cstring>

#include "cli/console_session.h"
#include "platform/window.h"

ConsoleSession consoleSession = {-1, nullptr};

namespace {

bool reportWritten = false;

// Report text is built with CR LF; a POSIX terminal or pipe expects LF alone.
// A CR at the very end of a piece is held back in case the next piece starts
// with its LF; heldReturn says whether one is held.
void writeWithSystemLineEnds(FILE* stream, const char* text, bool* heldReturn) {
#ifdef _WIN32
    (void)heldReturn;
    std::fputs(text, stream);
#else
    for (const char* c = text; *c != '\0'; ++c) {
        if (*heldReturn && *c != '\n') std::fputc('\r', stream);
        *heldReturn = *c == '\r';
        if (!*heldReturn) std::fputc(*c, stream);
    }
#endif
}

// The report on standard output comes in pieces, one line end perhaps split
// between two of them.
void writeReportText(const char* text) {
    if (consoleSession.reportCapture != nullptr) {
        consoleSession.reportCapture->append(text);
        return;
    }
    reportWritten = reportWritten || *text != '\0';
    static bool heldReturn = false;
    writeWithSystemLineEnds(stdout, text, &heldReturn);
}

}  // namespace

void writeReportTo(FILE* stream, const std::string& text) {
    bool heldReturn = false;
    writeWithSystemLineEnds(stream, text.c_str(), &heldReturn);
    if (heldReturn) std::fputc('\r', stream);
}

// Emptying the pane starts a new report; on a terminal the reports before it
// stay, so a blank line parts them.
void setPaneText(WindowHandle, const char* text) {
    if (*text == '\0' && reportWritten && consoleSession.reportCapture == nullptr) std::fputs("\n", stdout);
    writeReportText(text);
}

void appendPaneText(WindowHandle, const char* text) { writeReportText(text); }

void enableButton(WindowHandle, Button, bool) {}

int selectedTitleIndex(WindowHandle) { return consoleSession.titleRow; }

void repaintNow(WindowHandle) { std::fflush(stdout); }

// The command line names its sets; it never asks for a file.
bool chooseTrackFile(WindowHandle, const char*, char*, const char*) { return false; }

// The command line never starts an editor; it says where the sheet is.
void openInTextEditor(WindowHandle, const char* fileName, const char* folder) {
    if (consoleSession.reportCapture != nullptr) return;
    std::fflush(stdout);
    std::printf("CUE sheet: %s%s\n", folder, fileName);
}

void showErrorBox(const char* text) { std::fprintf(stderr, "trackmend: %s\n", text); }
