#pragma once
#include <string>
#include <vector>

#include "core/event_record.h"
#include "core/run_context.h"
#include "report/report_log.h"
#include "report/report_presenter.h"

// One run of the engine as a test sees it: the calls it is handed (the
// platform's, or a fake's), every event it told, kept, and the same events
// in the Windows program's words, as its pane would show them.
class TestRun : public Events {
public:
    explicit TestRun(const SystemCalls& system = kNativeSystemCalls, Controls controls = Controls::kWindow)
        : presenter_(controls, text_), context_{system, *this} {}
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    const RunContext& context() const { return context_; }
    operator const RunContext&() const { return context_; }

    void tell(const Event& event) override {
        record_.tell(event);
        presenter_.tell(event);
    }
    void scanned(const SetListing& set, int row) override {
        ++scans_;
        presenter_.scanned(set, row);
    }
    void advance(const ProgressStep& step) override {
        steps_.push_back(step);
        steps_.back().name = nullptr;  // the engine's, gone when the step is
    }

    const std::vector<RecordedEvent>& events() const { return record_.events(); }
    // The kinds of the events told, in order.
    std::vector<EventKind> kinds() const;
    // The first event of kind; fails the test where there is none.
    const RecordedEvent& first(EventKind kind) const;
    bool told(EventKind kind) const;
    const std::string& text() const { return text_.text(); }
    int scans() const { return scans_; }
    const std::vector<ProgressStep>& steps() const { return steps_; }

private:
    EventRecord record_;
    TextReport text_;
    ReportPresenter presenter_;
    RunContext context_;
    int scans_ = 0;
    std::vector<ProgressStep> steps_;
};
