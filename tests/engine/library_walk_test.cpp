// The library walk in the engine: sets in the order of their paths, links to
// folders not followed, and every folder that cannot be read found as such,
// with the system's code, wherever the failure falls (the fault layer fails
// each read of a folder in turn).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/library_walk.h"
#include "platform/text.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"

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
    std::vector<LibraryFolder> found = walkLibrary(root.path());
    std::vector<std::string> paths;
    for (const LibraryFolder& entry : found) {
        EXPECT_TRUE(entry.readable) << entry.path;
        paths.push_back(entry.path);
    }
    // "a b/" sorts before "a/": a path's order, not its names'.
    EXPECT_EQ(paths, (std::vector<std::string>{folder("a b/"), folder("a/deeper/"), folder("b set/")}));
}

TEST_F(LibraryWalk, EveryFolderThatCannotBeReadIsFoundWithItsCode) {
    int reads = 0;
    {
        FakeSystemScope scope;
        walkLibrary(root.path());
        reads = scope.fake.count(Call::kReadFolder);
    }
    for (int failing = 1; failing <= reads; ++failing) {
        SCOPED_TRACE("read " + std::to_string(failing) + " fails");
        FakeSystemScope scope;
        scope.fake.failAt(Call::kReadFolder, failing, accessDeniedCode());
        std::vector<LibraryFolder> found = walkLibrary(root.path());
        int unreadable = 0;
        for (const LibraryFolder& entry : found) {
            if (entry.readable) continue;
            ++unreadable;
            EXPECT_EQ(entry.errorCode, accessDeniedCode());
            EXPECT_FALSE(entry.pathTooLong);
        }
        EXPECT_EQ(unreadable, 1);
    }
}
