#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "report/report_log.h"

// The engine's report on standard output as it comes, in this system's line
// ends; a new report is parted from the one before by a blank line.
class StandardOutputReport : public ReportSink {
public:
    void write(const char* text) override;
    void startReport() override;

private:
    bool written_ = false;
    bool heldReturn_ = false;
};

// Report text (built with CR LF) on a stream of this system: LF alone on
// POSIX, as it is on Windows.
void writeReportTo(FILE* stream, const std::string& text);

// The system's words for an error code, on one line, for a message of the
// command line's own; empty when the system has none.
std::string errorReason(uint32_t code);
