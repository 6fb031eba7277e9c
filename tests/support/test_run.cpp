#include "support/test_run.h"

#include <gtest/gtest.h>

// Out of line, so that the copies and visits of every kind of event are
// made in this one object and not again in each test's.
void TestRun::tell(const Event& event) {
    record_.tell(event);
    presenter_.tell(event);
}

std::vector<EventKind> TestRun::kinds() const {
    std::vector<EventKind> kinds;
    for (const Event& event : events()) kinds.push_back(event.index());
    return kinds;
}

void TestRun::noneOf(EventKind kind) const {
    ADD_FAILURE() << "no event of kind " << kind << " was told; the report:\n" << text();
}
