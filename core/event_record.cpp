#include "core/event_record.h"

RecordedEvent::RecordedEvent(const Event& event)
    : kind(event.kind),
      name(event.name != nullptr ? event.name : ""),
      other(event.other != nullptr ? event.other : ""),
      hasName(event.name != nullptr),
      hasOther(event.other != nullptr),
      errorCode(event.errorCode),
      hasFault(event.fault != nullptr) {
    for (int i = 0; i < 3; ++i) numbers[i] = event.numbers[i];
    if (hasFault) fault = *event.fault;
}

Event RecordedEvent::event() const {
    Event told{kind, hasName ? name.c_str() : nullptr, hasOther ? other.c_str() : nullptr,
               {numbers[0], numbers[1], numbers[2]}, errorCode};
    if (hasFault) told.fault = &fault;
    return told;
}

void EventRecord::replayTo(Events& events) const {
    for (const RecordedEvent& recorded : events_) events.tell(recorded.event());
}

void tellFault(const RunContext& run, KeptFault* kept, const Event& event) {
    run.tell(event);
    if (kept != nullptr && !kept->has_value()) kept->emplace(event);
}
