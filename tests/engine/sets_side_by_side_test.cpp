// A library's sets worked on two at a time: each set's line is handed on in
// the order the sets came, whichever ends first, and two sets that may take
// one export's name (one title, or editions with one track list) are never
// worked on at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "identify/set_identification.h"
#include "work/sets_side_by_side.h"

namespace {

// A set's record as the pool hands it on, its status standing for what
// became of it: worked on (kExact), known without work (kUnknown), settled
// (kRepaired).
LibrarySet setOf(const std::string& folder, int row, SetStatus status) {
    LibrarySet set;
    set.folder = folder;
    set.row = row;
    set.set.status = status;
    return set;
}

const char* wordOf(const LibrarySet& set) {
    return set.set.status == SetStatus::kExact ? "done" : set.set.status == SetStatus::kUnknown ? "known" : "placed";
}

}  // namespace

TEST(SetsSideBySide, LinesKeepTheirOrderAndOneNameIsNeverTakenTwiceAtOnce) {
    // Rows 33 and 77 are apart; 118 and 119 are two editions of one disc
    // (Fighting Street, J and U), and 26 comes without work.
    ASSERT_TRUE(sameTrackList(118, 119));
    const int rows[] = {118, 119, 33, 33, 77, 26, 77};
    std::mutex lock;
    std::vector<int> working, handed;
    bool sharedAName = false;
    auto work = [&](OpenedSet*, LibrarySet* set) {
        int row = set->row;
        {
            std::lock_guard<std::mutex> held(lock);
            for (int other : working) sharedAName = sharedAName || other == row || sameTrackList(other, row);
            working.push_back(row);
        }
        // The earlier sets take longer, so that later ones end first.
        std::this_thread::sleep_for(std::chrono::milliseconds(60 - 8 * std::stoi(set->folder)));
        std::lock_guard<std::mutex> held(lock);
        working.erase(std::find(working.begin(), working.end(), row));
        set->set.status = SetStatus::kExact;
    };
    std::vector<std::string> lines;
    {
        SetsSideBySide pool(2, work, [&](LibrarySet& set) { lines.push_back(set.folder + " " + wordOf(set)); });
        for (int k = 0; k < 7; ++k) {
            std::string folder = std::to_string(k);
            if (rows[k] == 26) {
                pool.add(setOf(folder, rows[k], SetStatus::kUnknown));
            } else {
                pool.add(setOf(folder, rows[k], SetStatus::kUnreadable), std::make_unique<OpenedSet>());
            }
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"0 done", "1 done", "2 done", "3 done", "4 done", "5 known", "6 done"}));
    EXPECT_FALSE(sharedAName) << "two sets that may take one name were worked on at once";
}

TEST(SetsSideBySide, LinesThatAwaitTheirPlaceAreSettledInBatchesAndStillKeepTheirOrder) {
    // Every third set's work leaves its line awaiting; a run of sets without
    // work after the first fills the slots before a batch of four is full,
    // which only a settling can empty. With room for all and no wait
    // allowed, the time alone settles them before the end.
    struct Bound {
        uint32_t sets;
        std::chrono::steady_clock::duration wait;
    };
    for (Bound bound : {Bound{4, std::chrono::hours(1)}, Bound{1000, std::chrono::seconds(0)}}) {
        SCOPED_TRACE(bound.sets);
        std::vector<std::string> expected;
        std::vector<bool> known;
        for (int k = 0; k < 30; ++k) {
            known.push_back(k >= 1 && k <= 12);
            expected.push_back(std::to_string(k) + (known[k] ? " known" : k % 3 == 0 ? " placed" : " done"));
        }
        auto work = [](OpenedSet*, LibrarySet* set) {
            // Long enough that a set ends after the settling before it began.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            set->set.status = SetStatus::kExact;
            set->exported.bytes = 100;
            set->exported.awaitingPlace = std::stoi(set->folder) % 3 == 0;
        };
        std::mutex lock;
        std::vector<size_t> batches;
        std::vector<std::string> settled;
        LibrarySettling settling{[&](std::vector<LibrarySet*>& sets) {
            std::lock_guard<std::mutex> held(lock);
            batches.push_back(sets.size());
            for (LibrarySet* set : sets) {
                settled.push_back(set->folder);
                set->set.status = SetStatus::kRepaired;
                set->exported.awaitingPlace = false;
            }
        }, 1000000, bound.sets, bound.wait};
        std::vector<std::string> lines;
        {
            SetsSideBySide pool(2, work, [&](LibrarySet& set) {
                EXPECT_FALSE(set.exported.awaitingPlace) << set.folder;
                lines.push_back(set.folder + " " + wordOf(set));
            }, &settling);
            for (int k = 0; k < 30; ++k) {
                if (known[k]) {
                    pool.add(setOf(std::to_string(k), -1, SetStatus::kUnknown));
                } else {
                    pool.add(setOf(std::to_string(k), 33 + k, SetStatus::kUnreadable), std::make_unique<OpenedSet>());
                }
            }
        }
        EXPECT_EQ(lines, expected);
        std::sort(settled.begin(), settled.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a) < std::stoi(b);
        });
        EXPECT_EQ(settled, (std::vector<std::string>{"0", "15", "18", "21", "24", "27"}));
        EXPECT_GE(batches.size(), 2u);
        for (size_t size : batches) EXPECT_LE(size, bound.sets);
    }
}
