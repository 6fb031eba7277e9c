#pragma once
#include <cstdint>
#include <string>

#include "report/text_format.h"

// Where one run's report goes as it is written: the Windows program's pane,
// standard output, a text kept for JSON, a test's recorder. The engine is
// handed one for each run and keeps none of its own.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void write(const char* text) = 0;
    // What follows is a new report: a window empties its pane, a terminal
    // parts the reports with a blank line. The engine calls it where one of
    // its runs reports from the start.
    virtual void startReport() {}
    // Whether what is written is dropped: the engine then spares itself the
    // making of the text (a library run keeps only each set's record).
    virtual bool discards() const { return false; }
};

// A report no one reads.
class DiscardedReport : public ReportSink {
public:
    void write(const char*) override {}
    bool discards() const override { return true; }
};

// A report kept whole, for a caller that decides later where it goes.
class TextReport : public ReportSink {
public:
    void write(const char* text) override { text_ += text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Every result, warning and error reaches the user through these. Each call
// formats into its own kMessageBufferSize buffer; a longer text is cut and
// still ends in CR LF.

void appendReport(ReportSink& report, const char* format, ...) TRACKMEND_PRINTF(2, 3);

// The texts every part of the engine reports: the line that closes a
// track's part of a report, and a file that could not be made.
inline constexpr char kEmptyLine[] = "\r\n";
inline constexpr char kErrorCannotCreate[] = "Error:\tCannot create '%s' : ";

// The format ends in " : " so that the system's text for the last error
// follows on the same line. Returns the error code captured on entry.
uint32_t reportError(ReportSink& report, const char* format, ...) TRACKMEND_PRINTF(2, 3);
// As reportError, with the system's text for code, an error recorded earlier.
void reportErrorCode(ReportSink& report, uint32_t code, const char* format, ...) TRACKMEND_PRINTF(3, 4);

// The text reportError would write for code, without its line end, in buffer
// (kMessageBufferSize bytes): for an error box, before any report exists.
void formatErrorText(char* buffer, uint32_t code, const char* format, va_list arguments) TRACKMEND_PRINTF(3, 0);
