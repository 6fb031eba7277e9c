#pragma once
#include "core/events.h"
#include "report/controls.h"
#include "report/report_log.h"

// Puts the engine's events in words: the texts both programs show, with what
// to do next in the words of the controls, into a report; progress goes on
// to the front end's own, where it has one. The one place that knows how a
// step, a finding or a fault is said.
class ReportPresenter : public Events {
public:
    ReportPresenter(Controls controls, ReportSink& report, Progress* progress = nullptr)
        : controls_(controls), report_(report), progress_(progress) {}

    void tell(const Event& event) override;
    void scanned(const SetListing& set, int row) override;
    void advance(const ProgressStep& step) override;
    // Steps go on to the front end's progress alone.
    bool takesStepsFromAnyThread() const override {
        return progress_ == nullptr || progress_->takesStepsFromAnyThread();
    }

private:
    Controls controls_;
    ReportSink& report_;
    Progress* progress_;
};
