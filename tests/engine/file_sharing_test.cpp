// Reads share and writes exclude, as the system's own holds of a file answer
// them: a program reading a file leaves it to the command line's readers
// and keeps writers and the Windows program's opens out; one holding it alone
// or writing it keeps every open out. Each refusal's code says the file is
// held, and the file opens once it is let go.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/system_calls.h"
#include "support/held_file.h"
#include "support/temporary_folder.h"

namespace {

enum class Open { kReading, kReadingAlone, kUpdating };

// Whether this program's open of the kind is refused as held, or opens.
struct Answer {
    bool opened, held;
};

Answer openAs(Open kind, const std::string& path) {
    FileHandle file = kNoFile;
    SystemResult result = kind == Open::kReading        ? kNativeSystemCalls.openForReading(path.c_str(), &file)
                          : kind == Open::kReadingAlone ? kExclusiveSystemCalls.openForReading(path.c_str(), &file)
                                                        : kNativeSystemCalls.openForUpdating(path.c_str(), &file);
    if (result) kNativeSystemCalls.closeFile(file);
    return Answer{bool(result), !result && heldByAnotherProgram(result.code)};
}

}  // namespace

TEST(FileSharing, ReadsShareWithReadersAndEveryOtherHoldKeepsOpensOut) {
    TemporaryFolder folder;
    std::string path = folder.file("Track-01.wav");
    writeSizedFile(path, 4096);
    const struct {
        const char* what;
        std::optional<Holding> holding;
        bool reads, readsAlone, updates;
    } cases[] = {
        {"nothing holds it", std::nullopt, true, true, true},
        {"another program reads it", Holding::kReading, true, false, false},
        {"another program holds it alone", Holding::kAlone, false, false, false},
        {"another program writes it", Holding::kWriting, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::optional<HeldFile> held;
            if (c.holding) {
                held.emplace(path, *c.holding);
                ASSERT_TRUE(held->held());
            }
            for (auto [kind, opens] : {std::pair{Open::kReading, c.reads}, std::pair{Open::kReadingAlone, c.readsAlone},
                                       std::pair{Open::kUpdating, c.updates}}) {
                Answer answer = openAs(kind, path);
                EXPECT_EQ(answer.opened, opens) << int(kind);
                EXPECT_EQ(answer.held, !opens) << int(kind);
            }
        }
        EXPECT_TRUE(openAs(Open::kReadingAlone, path).opened);
    }
}

// Two runs that read one file at once both read it; a run that changes it,
// or the Windows program, waits for neither but is told the file is held.
TEST(FileSharing, ThisProgramsReadersShareAFileAndKeepItsWritersOut) {
    TemporaryFolder folder;
    std::string path = folder.file("Track-02.iso");
    writeSizedFile(path, 4096);
    FileHandle first = kNoFile;
    ASSERT_TRUE(kNativeSystemCalls.openForReading(path.c_str(), &first));
    EXPECT_TRUE(openAs(Open::kReading, path).opened);
    EXPECT_TRUE(openAs(Open::kUpdating, path).held);
    EXPECT_TRUE(openAs(Open::kReadingAlone, path).held);
    kNativeSystemCalls.closeFile(first);
    ASSERT_TRUE(kExclusiveSystemCalls.openForReading(path.c_str(), &first));
    EXPECT_TRUE(openAs(Open::kReading, path).held);
    kNativeSystemCalls.closeFile(first);
    EXPECT_TRUE(openAs(Open::kUpdating, path).opened);
}
