#include "core/event_record.h"

// Out of line, as the vector's copies of every kind of event are made once.
void EventRecord::tell(const Event& event) { events_.push_back(event); }

void EventRecord::replayTo(Events& events) const {
    for (const Event& event : events_) events.tell(event);
}

void tellFault(const RunContext& run, KeptFault* kept, const Event& event) {
    run.tell(event);
    if (kept != nullptr && !kept->has_value()) kept->emplace(event);
}
