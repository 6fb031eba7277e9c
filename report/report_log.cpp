/*
 * Formats a text into a buffer on the stack and hands the finished line to the sink. Plain reports
 * go through formatMessage, which mends the line end of a cut text. Errors go through
 * assembleErrorText, which adds the system's words; the callers then replace the last two
 * characters with CR LF or drop them.
 */
#include "report/report_log.h"

#include "core/limits.h"
#include "platform/errors.h"

namespace {

// A cut text keeps its line end, so the next report still starts a new line.
uint32_t formatMessage(char* buffer, const char* format, va_list arguments) TRACKMEND_PRINTF(2, 0);
uint32_t formatMessage(char* buffer, const char* format, va_list arguments) {
    uint32_t length = formatTextV(buffer, kMessageBufferSize, format, arguments);
    bool endsLine = length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n';
    // A text that exactly fills the buffer counts as cut too, and loses its last two characters
    // unless they are CR LF.
    if (length == kMessageBufferSize - 1 && !endsLine) {
        buffer[length - 2] = '\r';
        buffer[length - 1] = '\n';
    }
    return length;
}

// The formatted text followed by the system's text for the code, if it has one.
uint32_t assembleErrorText(char* buffer, uint32_t code, const char* format, va_list arguments) TRACKMEND_PRINTF(3, 0);
uint32_t assembleErrorText(char* buffer, uint32_t code, const char* format, va_list arguments) {
    uint32_t length = formatTextV(buffer, kMessageBufferSize, format, arguments);
    // The system's text gets just the room the format left over.
    if (code != 0) length += systemErrorText(code, buffer + length, kMessageBufferSize - length);
    return length;
}

void writeErrorLine(ReportSink& report, uint32_t code, const char* format, va_list arguments) TRACKMEND_PRINTF(3, 0);
void writeErrorLine(ReportSink& report, uint32_t code, const char* format, va_list arguments) {
    char buffer[kMessageBufferSize];
    uint32_t length = assembleErrorText(buffer, code, format, arguments);
    // Below two characters there is no place for the line end, so nothing is written.
    if (length < 2) return;
    // With code 0 these two are the colon and space that end the format.
    buffer[length - 2] = '\r';
    buffer[length - 1] = '\n';
    buffer[length] = '\0';
    report.write(buffer);
}


}  // namespace

void appendReport(ReportSink& report, const char* format, ...) {
    char buffer[kMessageBufferSize];
    va_list arguments;
    va_start(arguments, format);
    formatMessage(buffer, format, arguments);
    va_end(arguments);
    report.write(buffer);
}

void reportErrorCode(ReportSink& report, uint32_t code, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeErrorLine(report, code, format, arguments);
    va_end(arguments);
}

void formatErrorText(char* buffer, uint32_t code, const char* format, va_list arguments) {
    uint32_t length = assembleErrorText(buffer, code, format, arguments);
    // A text shorter than two characters becomes empty instead of being indexed before its start.
    buffer[length >= 2 ? length - 2 : 0] = '\0';
}

std::string errorReason(uint32_t code) {
    char text[kMessageBufferSize];
    std::string reason(text, systemErrorText(code, text, sizeof text));
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return reason;
}
