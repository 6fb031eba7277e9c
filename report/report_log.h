#pragma once
#include <cstdint>
#include <string>

#include "core/text_format.h"

// Where one run's report goes as the presenter words it: the Windows
// program's pane, standard output, a text kept for JSON.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void write(const char* text) = 0;
    // What follows is a new report: a terminal parts the reports with a
    // blank line. The presenter calls it where a scan's or a repair's report
    // starts.
    virtual void startReport() {}
};

// A report kept whole, for a caller that decides later where it goes.
class TextReport : public ReportSink {
public:
    void write(const char* text) override { text_ += text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Every result, warning and error the presenter words reaches the user
// through these. Each call formats into its own kMessageBufferSize buffer; a
// longer text is cut and still ends in CR LF.

void appendReport(ReportSink& report, const char* format, ...) TRACKMEND_PRINTF(2, 3);

// The texts of every part of a report: the line that closes a track's part
// of it, and a file that could not be made.
inline constexpr char kEmptyLine[] = "\r\n";
inline constexpr char kErrorCannotCreate[] = "Error:\tCannot create '%s' : ";

// The format ends in " : " so that the system's text for code follows on the
// same line (nothing where code is 0).
void reportErrorCode(ReportSink& report, uint32_t code, const char* format, ...) TRACKMEND_PRINTF(3, 4);

// The text reportError would write for code, without its line end, in buffer
// (kMessageBufferSize bytes): for an error box, before any report exists.
void formatErrorText(char* buffer, uint32_t code, const char* format, va_list arguments) TRACKMEND_PRINTF(3, 0);

// The system's words for an error code, on one line, for a message of a
// program's own; empty when the system has none.
std::string errorReason(uint32_t code);
