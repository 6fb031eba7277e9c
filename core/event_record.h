#pragma once
#include <optional>
#include <vector>

#include "core/events.h"
#include "core/run_context.h"

// Events kept in the order they came, to be told elsewhere later: a track
// decoded beside others waits with its events until the tracks before it
// have told theirs. Each event holds its own names, so it outlives what it
// was made from. What is told of progress goes on at once.
class EventRecord : public Events {
public:
    explicit EventRecord(Events* progress = nullptr) : progress_(progress) {}
    void tell(const Event& event) override;
    void scanned(const SetListing&, int) override {}
    void advance(const ProgressStep& step) override {
        if (progress_ != nullptr) progress_->advance(step);
    }

    const std::vector<Event>& events() const { return events_; }
    void replayTo(Events& events) const;

private:
    Events* progress_;
    std::vector<Event> events_;
};

// A failure a step returns to its caller: the event that told it, kept, so
// that the caller can say it again where it reports (a library's line of
// the set) without reading what was told.
using KeptFault = std::optional<Event>;

// Tells event, and keeps it in kept where given and empty still: the first
// failure is the one that says why.
void tellFault(const RunContext& run, KeptFault* kept, const Event& event);
