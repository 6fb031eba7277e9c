// The library walk in the engine: sets in the order of their paths, links to
// folders not followed, every folder that cannot be read found as such,
// with the system's code, wherever the failure falls (the fault layer fails
// each read of a folder in turn), and each folder read once: a set is listed
// from the walk's own reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/library_walk.h"
#include "platform/text.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"

namespace {

class LibraryWalk : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* set : {"b set", "a/deeper", "a b"}) {
            std::filesystem::create_directories(root.path() + set);
            writeSizedFile(root.path() + set + "/Track-01.iso", 2048);
        }
        std::filesystem::create_directories(root.path() + "a/no set here");
        writeSizedFile(root.path() + "a/notes.txt", 10);
    }

    std::string folder(const std::string& relative) const {
        std::string path = root.path() + relative;
        for (char& c : path) c = c == '/' ? kPathSeparator : c;
        return path;
    }

    TemporaryFolder root;
};

}  // namespace

TEST_F(LibraryWalk, SetsComeInTheOrderOfTheirPaths) {
    std::vector<std::string> paths;
    walkLibrary(kNativeSystemCalls, root.path(), [&paths](const LibraryFolder& entry) {
        EXPECT_TRUE(entry.readable) << entry.path;
        paths.push_back(entry.path);
    });
    // "a b/" sorts before "a/": a path's order, not its names'.
    EXPECT_EQ(paths, (std::vector<std::string>{folder("a b/"), folder("a/deeper/"), folder("b set/")}));
}

TEST_F(LibraryWalk, EveryFolderThatCannotBeReadIsFoundWithItsCode) {
    int reads = 0;
    {
        FakeSystem fake;
        walkLibrary(fake.calls(), root.path(), [](const LibraryFolder&) {});
        reads = fake.count(Call::kReadFolder);
    }
    for (int failing = 1; failing <= reads; ++failing) {
        SCOPED_TRACE("read " + std::to_string(failing) + " fails");
        FakeSystem fake;
        fake.failAt(Call::kReadFolder, failing, accessDeniedCode());
        int unreadable = 0;
        walkLibrary(fake.calls(), root.path(), [&unreadable](const LibraryFolder& entry) {
            if (entry.readable) return;
            ++unreadable;
            EXPECT_EQ(entry.errorCode, accessDeniedCode());
            EXPECT_FALSE(entry.pathTooLong);
        });
        EXPECT_EQ(unreadable, 1);
    }
}

// A folder whose name came with letters replaced cannot be opened by it: it
// is found as such, not read under a name that may be another folder's.
TEST_F(LibraryWalk, AFolderWhoseNameIsLostIsFoundAndNotRead) {
    FakeSystem fake;
    fake.lostNames.insert("deeper");
    std::vector<std::string> found;
    walkLibrary(fake.calls(), root.path(), [&found](const LibraryFolder& entry) {
        found.push_back(entry.path + (entry.readable ? "" : entry.nameLost ? " lost" : " unreadable"));
    });
    EXPECT_EQ(found, (std::vector<std::string>{folder("a b/"), folder("a/deeper/") + " lost", folder("b set/")}));
    // The root, "a", "a/no set here", "a b", "b set".
    EXPECT_EQ(fake.count(Call::kReadFolder), 5);
}

// What the walk read is what a set is listed from, sizes and lost names
// included, and no folder is read a second time for it.
TEST_F(LibraryWalk, EachFolderIsReadOnceAndItsSetIsListedFromThatReading) {
    writeSizedFile(root.path() + "b set/Track-02.WAV", 44 + 2352);
    writeSizedFile(root.path() + "b set/Track-03.wav", (uint64_t(1) << 32) + 44);
    std::filesystem::create_directories(root.path() + "c lost");
    writeSizedFile(root.path() + "c lost/Track-01.iso", 2048);
    writeSizedFile(root.path() + "c lost/Track-02.wav", 44);
    FakeSystem fake;
    fake.lostNames.insert("Track-02.wav");
    std::vector<std::string> listings;
    walkLibrary(fake.calls(), root.path(), [this, &fake, &listings](const LibraryFolder& found) {
        TestRun run(fake.calls());
        SetListing set = listFoundTracks(run, found.path.c_str(), found.entries, nullptr);
        std::string listing = found.path.substr(root.path().size()) + ":";
        if (set.error == ListingError::kNameLost) listing += " lost " + set.entryName;
        for (uint32_t k = 0; k < set.count; ++k) {
            listing += " " + std::string(set.files[k].name) + "=" + std::to_string(set.files[k].size);
        }
        listings.push_back(listing);
    });
    auto relative = [this](const char* path) { return folder(path).substr(root.path().size()); };
    EXPECT_EQ(listings, (std::vector<std::string>{
                            relative("a b/") + ": Track-01.iso=2048",
                            relative("a/deeper/") + ": Track-01.iso=2048",
                            relative("b set/") + ": Track-01.iso=2048 Track-02.WAV=2396 Track-03.wav=4294967340",
                            relative("c lost/") + ": lost Track-02.wav",
                        }));
    // The root, "a", "a/deeper", "a/no set here", "a b", "b set", "c lost".
    EXPECT_EQ(fake.count(Call::kReadFolder), 7);
}
