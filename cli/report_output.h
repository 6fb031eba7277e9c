#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/run_context.h"
#include "report/report_log.h"
#include "report/report_presenter.h"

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

// A report written to standard error as it comes.
class StandardErrorReport : public ReportSink {
public:
    void write(const char* text) override { writeReportTo(stderr, text); }
};

// A command's run of the engine: the platform's calls, and its events in the
// command line's words into a report (standard output, or a text for JSON or
// standard error), its progress on the terminal's line where given. That it
// waits for another run is said on standard error, beside the report.
class CommandRun : public Events {
public:
    CommandRun(ReportSink& report, Progress* progress = nullptr)
        : presenter_(Controls::kCommandLine, report, progress),
          notices_(Controls::kCommandLine, noticeReport_),
          context_{kNativeSystemCalls, *this} {}
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    const RunContext& context() const { return context_; }
    void tell(const Event& event) override {
        (std::holds_alternative<event::WaitingForAnotherRun>(event) ? notices_ : presenter_).tell(event);
    }
    void scanned(const SetListing& set, int row) override { presenter_.scanned(set, row); }
    void advance(const ProgressStep& step) override { presenter_.advance(step); }
    bool takesStepsFromAnyThread() const override { return presenter_.takesStepsFromAnyThread(); }

private:
    ReportPresenter presenter_;
    StandardErrorReport noticeReport_;
    ReportPresenter notices_;
    RunContext context_;
};

// A command's run whose record is all the command prints: its events are
// put in no words at all, its progress goes on the terminal's line where given.
class QuietRun : public Events {
public:
    explicit QuietRun(Progress* progress = nullptr) : progress_(progress), context_{kNativeSystemCalls, *this} {}
    QuietRun(const QuietRun&) = delete;
    QuietRun& operator=(const QuietRun&) = delete;

    const RunContext& context() const { return context_; }
    void tell(const Event&) override {}
    void scanned(const SetListing&, int) override {}
    void advance(const ProgressStep& step) override {
        if (progress_ != nullptr) progress_->advance(step);
    }

private:
    Progress* progress_;
    RunContext context_;
};
