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

#include "cli/library/sets_side_by_side.h"
#include "identify/set_identification.h"

TEST(SetsSideBySide, LinesKeepTheirOrderAndOneNameIsNeverTakenTwiceAtOnce) {
    // Rows 33 and 77 are apart; 118 and 119 are two editions of one disc
    // (Fighting Street, J and U), and 26 comes without work.
    ASSERT_TRUE(sameTrackList(118, 119));
    const int rows[] = {118, 119, 33, 33, 77, 26, 77};
    std::mutex lock;
    std::vector<int> working, handed;
    bool sharedAName = false;
    auto work = [&](FolderIdentity*, int row, const std::string& folder) {
        {
            std::lock_guard<std::mutex> held(lock);
            for (int other : working) sharedAName = sharedAName || other == row || sameTrackList(other, row);
            working.push_back(row);
        }
        // The earlier sets take longer, so that later ones end first.
        std::this_thread::sleep_for(std::chrono::milliseconds(60 - 8 * std::stoi(folder)));
        std::lock_guard<std::mutex> held(lock);
        working.erase(std::find(working.begin(), working.end(), row));
        return LibrarySet{"done", folder, nlohmann::json::array(), 0};
    };
    std::vector<std::string> lines;
    {
        SetsSideBySide pool(2, work, [&](const std::string& folder, int, LibrarySet& set) {
            lines.push_back(folder + " " + set.status);
        });
        for (int k = 0; k < 7; ++k) {
            std::string folder = std::to_string(k);
            if (rows[k] == 26) {
                pool.add(folder, rows[k], LibrarySet{"known", "", nlohmann::json::array(), 0});
            } else {
                pool.add(folder, rows[k], std::make_unique<FolderIdentity>());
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
        auto work = [](FolderIdentity*, int, const std::string& folder) {
            // Long enough that a set ends after the settling before it began.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            LibrarySet set{"done", "", nlohmann::json::array(), 0, 100};
            set.awaitingPlace = std::stoi(folder) % 3 == 0;
            return set;
        };
        std::mutex lock;
        std::vector<size_t> batches;
        std::vector<std::string> settled;
        LibrarySettling settling{[&](std::vector<std::pair<std::string, LibrarySet*>>& sets) {
            std::lock_guard<std::mutex> held(lock);
            batches.push_back(sets.size());
            for (auto& [folder, set] : sets) {
                settled.push_back(folder);
                *set = LibrarySet{"placed", "", nlohmann::json::array(), 0};
            }
        }, 1000000, bound.sets, bound.wait};
        std::vector<std::string> lines;
        {
            SetsSideBySide pool(2, work, [&](const std::string& folder, int, LibrarySet& set) {
                EXPECT_FALSE(set.awaitingPlace) << folder;
                lines.push_back(folder + " " + set.status);
            }, &settling);
            for (int k = 0; k < 30; ++k) {
                if (known[k]) {
                    pool.add(std::to_string(k), -1, LibrarySet{"known", "", nlohmann::json::array(), 0});
                } else {
                    pool.add(std::to_string(k), 33 + k, std::make_unique<FolderIdentity>());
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
