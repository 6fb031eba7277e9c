#pragma once
#include <vector>

#include "core/events.h"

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
