#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "work/library_run.h"

// A library's sets worked on by a few threads at once, each set's record
// handed on in the order the walk found the sets, as one thread would have:
// two exports overlap one's writing with the other's reading and flushing.
// Two sets of one title (or of editions with one track list, which a DAT's
// dump may name alike) are never worked on at once, since their exports
// would take one name. The walk waits while a few sets are pending, so that
// a library of thousands is never held at once. With settling, sets whose
// work leaves their exports awaiting their place wait, and the sets after
// them, until a thread of the pool's own settles them all, once they are
// enough and at the end, while the others' work goes on.

// The work on one opened set, on any of the pool's threads: it fills in the
// set's record.
using PoolWork = std::function<void(OpenedSet* opened, LibrarySet* set)>;

// The sets whose exports await their place, in the walk's order, each put
// in place (their records told what became of it): settled once the sets
// awaiting hold mostBytes or mostSets, or the first of them has waited
// mostWait, and at the end.
struct LibrarySettling {
    std::function<void(std::vector<LibrarySet*>& sets)> settle;
    uint64_t mostBytes;
    uint32_t mostSets;
    std::chrono::steady_clock::duration mostWait;
};

class SetsSideBySide {
public:
    // handOn hears each set's record in the walk's order, under the pool's
    // lock: never two at once.
    using HandOn = std::function<void(LibrarySet& set)>;

    SetsSideBySide(uint32_t threads, PoolWork work, HandOn handOn, const LibrarySettling* settling = nullptr);
    SetsSideBySide(const SetsSideBySide&) = delete;
    SetsSideBySide& operator=(const SetsSideBySide&) = delete;
    // Waits for every set, each handed on.
    ~SetsSideBySide();

    // A set whose record is known without work.
    void add(LibrarySet set);
    // A set to work on, as it was opened.
    void add(LibrarySet set, std::unique_ptr<OpenedSet> opened);
    // Runs f under the pool's lock, beside the hand-ons.
    void whileHeld(const std::function<void()>& f);

private:
    struct Slot {
        LibrarySet set;
        bool ready;
        std::unique_ptr<OpenedSet> opened;  // while it waits for a thread
        bool taken;
        bool awaiting = false;  // its export awaits its place
        bool settling = false;  // in the settling under way
    };

    void waitForRoom(std::unique_lock<std::mutex>& held);
    void handOnReady();
    void workOn();
    // Asks the settler to settle every set awaiting its place once they are
    // enough, or the slots are full.
    void settleIfDue();
    void settleOn();
    void settle(std::unique_lock<std::mutex>& held);

    PoolWork work_;
    HandOn handOn_;
    const LibrarySettling* settling_;
    size_t mostPending_;
    uint64_t awaitingBytes_ = 0;
    uint32_t awaitingSets_ = 0;
    std::chrono::steady_clock::time_point firstAwaiting_;
    bool settlingNow_ = false;
    bool settleWanted_ = false;
    bool worked_ = false;  // every set has been worked on: the settler settles the rest and ends
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Slot> slots_;  // from the oldest not handed on; references stay valid
    std::vector<int> busyRows_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
    std::thread settler_;
};
