#include "work/sets_side_by_side.h"

#include <algorithm>

#include "identify/set_identification.h"

namespace {

// Whether two sets may take one export's name: a set is named as the dump
// it matches, and only titles with one track list match one dump.
bool mayShareAName(int a, int b) { return a == b || (a >= 0 && b >= 0 && sameTrackList(a, b)); }

}  // namespace

SetsSideBySide::SetsSideBySide(uint32_t threads, PoolWork work, HandOn handOn, const LibrarySettling* settling)
    : work_(std::move(work)),
      handOn_(std::move(handOn)),
      settling_(settling),
      // Room for a batch that settles and the next one, so that the work
      // never waits for a settling.
      mostPending_(size_t(threads) * 2 + 1 + (settling != nullptr ? size_t(settling->mostSets) * 2 : 0)) {
    for (uint32_t t = 0; t < threads; ++t) threads_.emplace_back([this] { workOn(); });
    if (settling_ != nullptr) settler_ = std::thread([this] { settleOn(); });
}

SetsSideBySide::~SetsSideBySide() {
    {
        std::lock_guard<std::mutex> held(lock_);
        ending_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    if (!settler_.joinable()) return;
    {
        std::lock_guard<std::mutex> held(lock_);
        worked_ = true;
    }
    changed_.notify_all();
    settler_.join();
}

// Settling waits for the disk: on a thread of its own, the sets' work goes
// on meanwhile.
void SetsSideBySide::settleOn() {
    std::unique_lock<std::mutex> held(lock_);
    for (;;) {
        changed_.wait(held, [this] { return settleWanted_ || worked_; });
        if (settleWanted_) {
            settleWanted_ = false;
            settle(held);
        } else {
            if (awaitingSets_ > 0) settle(held);
            return;
        }
    }
}

void SetsSideBySide::settleIfDue() {
    // Full, the walk waits for room that only a settling can make; on a slow
    // disk the time bounds how long lines wait.
    if (awaitingSets_ > 0 && !settlingNow_ &&
        (awaitingBytes_ >= settling_->mostBytes || awaitingSets_ >= settling_->mostSets ||
         slots_.size() >= mostPending_ ||
         std::chrono::steady_clock::now() - firstAwaiting_ >= settling_->mostWait)) {
        settleWanted_ = true;
        changed_.notify_all();
    }
}

void SetsSideBySide::settle(std::unique_lock<std::mutex>& held) {
    settlingNow_ = true;
    std::vector<LibrarySet*> sets;
    std::vector<Slot*> settled;
    for (Slot& slot : slots_) {
        if (slot.awaiting && !slot.settling) {
            slot.settling = true;
            sets.push_back(&slot.set);
            settled.push_back(&slot);
        }
    }
    awaitingBytes_ = 0;
    awaitingSets_ = 0;
    held.unlock();
    // Slots stay where they are while they await (the deque moves none), and
    // no other thread looks at their records meanwhile.
    settling_->settle(sets);
    held.lock();
    for (Slot* slot : settled) slot->awaiting = false;
    settlingNow_ = false;
    handOnReady();
    // Sets that ended meanwhile may be due already.
    settleIfDue();
}

void SetsSideBySide::waitForRoom(std::unique_lock<std::mutex>& held) {
    changed_.wait(held, [this] { return slots_.size() < mostPending_; });
}

void SetsSideBySide::add(LibrarySet set) {
    std::unique_lock<std::mutex> held(lock_);
    waitForRoom(held);
    slots_.push_back(Slot{std::move(set), true, nullptr, true});
    settleIfDue();
    handOnReady();
}

void SetsSideBySide::add(LibrarySet set, std::unique_ptr<OpenedSet> opened) {
    std::unique_lock<std::mutex> held(lock_);
    waitForRoom(held);
    slots_.push_back(Slot{std::move(set), false, std::move(opened), false});
    changed_.notify_all();
}

void SetsSideBySide::whileHeld(const std::function<void()>& f) {
    std::lock_guard<std::mutex> held(lock_);
    f();
}

void SetsSideBySide::handOnReady() {
    bool handed = false;
    while (!slots_.empty() && slots_.front().ready && !slots_.front().awaiting) {
        handOn_(slots_.front().set);
        slots_.pop_front();
        handed = true;
    }
    if (handed) changed_.notify_all();
}

void SetsSideBySide::workOn() {
    std::unique_lock<std::mutex> held(lock_);
    for (;;) {
        Slot* next = nullptr;
        changed_.wait(held, [this, &next] {
            for (Slot& slot : slots_) {
                if (slot.taken || std::any_of(busyRows_.begin(), busyRows_.end(),
                                              [&slot](int busy) { return mayShareAName(busy, slot.set.row); })) {
                    continue;
                }
                next = &slot;
                return true;
            }
            return ending_;
        });
        if (next == nullptr) return;
        next->taken = true;
        busyRows_.push_back(next->set.row);
        std::unique_ptr<OpenedSet> opened = std::move(next->opened);
        LibrarySet set = next->set;
        held.unlock();
        work_(opened.get(), &set);
        opened.reset();
        held.lock();
        busyRows_.erase(std::find(busyRows_.begin(), busyRows_.end(), next->set.row));
        next->set = std::move(set);
        next->ready = true;
        next->awaiting = settling_ != nullptr && next->set.exported.awaitingPlace;
        if (next->awaiting) {
            if (awaitingSets_ == 0) firstAwaiting_ = std::chrono::steady_clock::now();
            awaitingBytes_ += next->set.exported.bytes;
            ++awaitingSets_;
        }
        settleIfDue();
        handOnReady();
        changed_.notify_all();
    }
}
