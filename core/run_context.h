#pragma once
#include <atomic>

#include "core/events.h"
#include "platform/system_calls.h"

// What a step of several calls came to: done, or not, with the code of the
// call that failed (0 where a call moved fewer bytes than asked without an
// error, a full disk or the end of a file).
struct Attempt {
    bool done = true;
    uint32_t errorCode = 0;

    // The call's result, and whether it came out whole.
    static Attempt of(SystemResult result, bool whole = true) { return Attempt{result && whole, result.code}; }
    // The result of a call that moves bytes, and whether it moved all it was
    // asked to: moved is read once the call has returned.
    template <typename Count>
    static Attempt moved(SystemResult result, const Count* moved, uint64_t wanted) {
        return Attempt{result && uint64_t(*moved) == wanted, result.code};
    }
    explicit operator bool() const { return done; }
};

// What every operation of the engine is handed for one run: the calls it
// makes to the system (the platform's own, or a test's fake), where it
// tells what happens, and, where the front end lets its user stop long
// work, the flag that asks for it. It keeps none of them after it returns.
struct RunContext {
    const SystemCalls& system;
    Events& events;
    // Long work looks at it between tracks, where every file is whole and
    // what was left can be said: set, the work ends there.
    const std::atomic<bool>* stop = nullptr;

    void tell(const Event& event) const { events.tell(event); }
    void advance(const ProgressStep& step) const { events.advance(step); }
    bool stopAsked() const { return stop != nullptr && stop->load(); }
    // The same run heard by other events: the stop goes with it.
    RunContext heardBy(Events& other) const { return RunContext{system, other, stop}; }
};
