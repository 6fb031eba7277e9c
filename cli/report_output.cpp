#include "cli/report_output.h"

#include "core/limits.h"
#include "platform/errors.h"
#include "report/line_safe.h"

namespace {

// Report text is built with CR LF; a POSIX terminal or pipe expects LF alone.
// A name in it (a file's, a folder's) may hold control characters, which are
// shown as escapes (controlsVisible) by the callers below.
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

}  // namespace

void StandardOutputReport::write(const char* text) {
    written_ = written_ || *text != '\0';
    writeWithSystemLineEnds(stdout, controlsVisible(text, true).c_str(), &heldReturn_);
}

void StandardOutputReport::startReport() {
    if (written_) std::fputs("\n", stdout);
    std::fflush(stdout);
}

void writeReportTo(FILE* stream, const std::string& text) {
    bool heldReturn = false;
    writeWithSystemLineEnds(stream, controlsVisible(text, true).c_str(), &heldReturn);
    if (heldReturn) std::fputc('\r', stream);
}

