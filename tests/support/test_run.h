#pragma once
#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/event_record.h"
#include "core/run_context.h"
#include "report/report_log.h"
#include "report/report_presenter.h"

// Which kind an event is, as a test compares lists of them: the place of
// its type among Event's.
using EventKind = std::size_t;

template <typename Kind, typename Kinds>
struct KindIndex;
template <typename Kind, typename... Kinds>
struct KindIndex<Kind, std::variant<Kinds...>> {
    static constexpr EventKind value = [] {
        EventKind index = 0;
        bool found = false;
        ((found = found || std::is_same_v<Kind, Kinds>, index += found ? 0 : 1), ...);
        return index;
    }();
};
template <typename Kind>
inline constexpr EventKind kindOf = KindIndex<Kind, Event>::value;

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

    void tell(const Event& event) override;
    void scanned(const SetListing& set, int row) override {
        ++scans_;
        presenter_.scanned(set, row);
    }
    void advance(const ProgressStep& step) override {
        steps_.push_back(step);
        steps_.back().name = nullptr;  // the engine's, gone when the step is
    }

    const std::vector<Event>& events() const { return record_.events(); }
    // The kinds of the events told, in order.
    std::vector<EventKind> kinds() const;
    // The first event of its kind; fails the test where there is none.
    template <typename Kind>
    const Kind& first() const {
        for (const Event& event : events()) {
            if (const Kind* found = std::get_if<Kind>(&event)) return *found;
        }
        noneOf(kindOf<Kind>);
        static const Kind kNone{};
        return kNone;
    }
    template <typename Kind>
    bool told() const {
        for (const Event& event : events()) {
            if (std::holds_alternative<Kind>(event)) return true;
        }
        return false;
    }
    const std::string& text() const { return text_.text(); }
    int scans() const { return scans_; }
    const std::vector<ProgressStep>& steps() const { return steps_; }

private:
    void noneOf(EventKind kind) const;

    EventRecord record_;
    TextReport text_;
    ReportPresenter presenter_;
    RunContext context_;
    int scans_ = 0;
    std::vector<ProgressStep> steps_;
};
