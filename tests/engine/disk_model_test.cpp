// The loss-of-power sweeps' model of the disk, held to its rules
// (support/disk_model.h): steps through the fake's calls, then what the folder
// holds after a cut at the end, with none and with all of the changes of
// names not yet promised on the disk. A model that kept everything would make
// every sweep pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/disk_model.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"

namespace {

std::map<std::string, std::string> filesIn(const TemporaryFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        files[entry.path().filename().string()] = readBytes(entry.path().string());
    }
    return files;
}

// A new file of bytes, flushed or not.
void write(const SystemCalls& system, const std::string& path, const std::string& bytes, bool flush) {
    FileHandle file = kNoFile;
    ASSERT_TRUE(system.createOrReplace(path.c_str(), &file));
    uint32_t moved = 0;
    ASSERT_TRUE(system.writeFile(file, bytes.data(), uint32_t(bytes.size()), &moved));
    if (flush) {
        ASSERT_TRUE(system.flushFile(file));
    }
    system.closeFile(file);
}

}  // namespace

TEST(DiskModel, KeepsWhatTheCallsPromiseAndNothingMore) {
    using Files = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        std::function<void(const SystemCalls&, const TemporaryFolder&)> steps;
        Files none, all;       // the folder after a cut at the end: no pending name reached, every one
        bool unwritten;        // "a" stands under its name with bytes that never reached the disk
    } cases[] = {
        {"flushed, then renamed: whole",
         [](const SystemCalls& system, const TemporaryFolder& folder) {
             write(system, folder.file("a.partial"), "new", true);
             ASSERT_TRUE(system.renameReplacing(folder.file("a.partial").c_str(), folder.file("a").c_str()));
         },
         {{"a", "new"}, {"old", "old"}}, {{"a", "new"}, {"old", "old"}}, false},
        {"renamed unflushed: empty under its name",
         [](const SystemCalls& system, const TemporaryFolder& folder) {
             write(system, folder.file("a.partial"), "new", false);
             ASSERT_TRUE(system.renameReplacing(folder.file("a.partial").c_str(), folder.file("a").c_str()));
         },
         {{"a", ""}, {"old", "old"}}, {{"a", ""}, {"old", "old"}}, true},
        {"renamed before the flush of what it names: the rename may or may not be there",
         [](const SystemCalls& system, const TemporaryFolder& folder) {
             write(system, folder.file("a.partial"), "new", false);
             ASSERT_TRUE(system.renameUnflushed(folder.file("a.partial").c_str(), folder.file("a").c_str()));
         },
         {{"old", "old"}}, {{"a", ""}, {"old", "old"}}, true},
        {"renamed, then flushWritten: whole",
         [](const SystemCalls& system, const TemporaryFolder& folder) {
             write(system, folder.file("a.partial"), "new", false);
             ASSERT_TRUE(system.renameUnflushed(folder.file("a.partial").c_str(), folder.file("a").c_str()));
             std::string path = folder.file("a");
             const char* names[] = {path.c_str()};
             ASSERT_TRUE(system.flushWritten(names, 1));
         },
         {{"a", "new"}, {"old", "old"}}, {{"a", "new"}, {"old", "old"}}, false},
        {"changed in place, unflushed, and removed: as it was",
         [](const SystemCalls& system, const TemporaryFolder& folder) {
             FileHandle file = kNoFile;
             ASSERT_TRUE(system.openForUpdating(folder.file("old").c_str(), &file));
             ASSERT_TRUE(system.setFileLength(file, 1));
             system.closeFile(file);
             ASSERT_TRUE(system.removeFile(folder.file("old").c_str()));
         },
         {{"old", "old"}}, {}, false},
        {"made and flushed, never named on the disk: gone, or empty",
         [](const SystemCalls& system, const TemporaryFolder& folder) {
             write(system, folder.file("b"), "new", true);
             write(system, folder.file("c"), "new", false);
         },
         {{"old", "old"}}, {{"b", "new"}, {"c", ""}, {"old", "old"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        writeBytes(folder.file("old"), "old");
        DiskModel disk({folder.path()});
        FakeSystem system;
        system.watch = &disk;
        system.flushesReachTheDisk = false;
        c.steps(system.calls(), folder);
        int end = disk.moments() - 1, pending = disk.pendingNames(end);
        EXPECT_EQ(!disk.unwrittenUnderFinalNames(end, pending, {folder.file("a")}).empty(), c.unwritten);
        disk.cut(end, 0);
        EXPECT_EQ(filesIn(folder), c.none);
        disk.cut(end, pending);
        EXPECT_EQ(filesIn(folder), c.all);
    }
}
