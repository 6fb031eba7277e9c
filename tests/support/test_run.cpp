/*
 * Answers questions about a run by searching its recorded events in the order they were told.
 */
#include "support/test_run.h"

#include <gtest/gtest.h>

std::vector<EventKind> TestRun::kinds() const {
    std::vector<EventKind> kinds;
    for (const RecordedEvent& event : events()) kinds.push_back(event.kind);
    return kinds;
}

const RecordedEvent& TestRun::first(EventKind kind) const {
    for (const RecordedEvent& event : events()) {
        if (event.kind == kind) return event;
    }
    // The failure does not end the test, so a reference must still be returned; a static object
    // outlives the call.
    ADD_FAILURE() << "no event of kind " << static_cast<int>(kind) << " was told; the report:\n" << text();
    static const RecordedEvent kNone(Event{kind});
    return kNone;
}

bool TestRun::told(EventKind kind) const {
    for (const RecordedEvent& event : events()) {
        if (event.kind == kind) return true;
    }
    return false;
}
