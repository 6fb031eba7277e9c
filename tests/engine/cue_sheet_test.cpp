// CUE sheets as bytes on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "platform/text.h"
#include "repair/cue_sheet.h"
#include "platform/system_calls.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"

namespace {

class CueSheet : public ::testing::Test {
protected:
    void SetUp() override { folder.makeCurrent(); }

    // Selects row, limited to its first count tracks, with these file names.
    void prepare(int row, const std::vector<std::string>& names) {
        this->row = row;
        set = SetListing{};
        set.folder = folder.path();
        set.count = static_cast<uint32_t>(names.size());
        set.files = TrackBlock(static_cast<TrackFile*>(kNativeSystemCalls.allocate(set.count * sizeof(TrackFile))),
                               TrackBlockRelease{&kNativeSystemCalls});
        for (size_t i = 0; i < names.size(); ++i) std::strcpy(set.files[i].name, names[i].c_str());
    }

    // Writes the sheet through system's calls; report keeps what the run told.
    int writeSheet(const SystemCalls& system = kNativeSystemCalls) {
        TestRun run(system);
        int written = writeCueSheet(run, set, row, "Sheet.cue");
        report = run.text();
        kinds = run.kinds();
        return written;
    }

    std::string sheet() { return readBytes(folder.file("Sheet.cue")); }

    TemporaryFolder folder;
    SetListing set;
    int row = 0;
    std::string report;
    std::vector<EventKind> kinds;
};

std::vector<std::string> trackNames(uint32_t count) {
    std::vector<std::string> names;
    for (uint32_t i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Track-%02u.bin", i);
        names.push_back(name);
    }
    return names;
}

}  // namespace

TEST_F(CueSheet, AudioDataAudioGivesTheElevenLinesWithPregaps) {
    prepare(0, {"Track-01.wav", "Track-02.iso", "Track-03.wav"});  // row 0 begins audio, data, audio
    EXPECT_EQ(writeSheet(), 1);
    std::string expected = "FILE \"Track-01.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                           "FILE \"Track-02.iso\" BINARY\r\n  TRACK 02 MODE1/2048\r\n"
                           "    PREGAP 00:03:00\r\n    INDEX 01 00:00:00\r\n"
                           "FILE \"Track-03.wav\" WAVE\r\n  TRACK 03 AUDIO\r\n"
                           "    PREGAP 00:02:00\r\n    INDEX 01 00:00:00\r\n";
    EXPECT_EQ(sheet(), expected);
    EXPECT_EQ(sheet().size(), 250u);
    // The names stay as stored, in the sheet and in the list, on every system.
    EXPECT_STREQ(set.files[1].name, "Track-02.iso");
    EXPECT_TRUE(kinds.empty());
}

TEST_F(CueSheet, PregapsOnlyWhereTheKindChanges) {
    struct Case {
        int row;
        uint32_t tracks;
        std::string start;
        int pregaps;
    } cases[] = {
        {300, 3, "FILE \"Track-01.bin\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n", 0},
        {26, 1, "FILE \"Track-01.bin\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n",
         0},
        // Implode's first track starts 225 sectors into the disc: its lead-in
        // is track 1's pregap.
        {173, 10,
         "FILE \"Track-01.bin\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    PREGAP 00:03:00\r\n"
         "    INDEX 01 00:00:00\r\n"
         "FILE \"Track-02.bin\" WAVE\r\n  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n"
         "    INDEX 01 00:00:00\r\nFILE \"" + std::string("Track-03.bin") + "\" WAVE\r\n  TRACK 03 AUDIO\r\n    INDEX",
         2},
        {467, 2,
         "FILE \"Track-01.bin\" WAVE\r\n  TRACK 01 AUDIO\r\n    PREGAP 00:00:37\r\n"
         "    INDEX 01 00:00:00\r\n",
         1},
        {0, 28, "", 3},  // audio, data, 25 audio, data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        prepare(c.row, trackNames(c.tracks));
        EXPECT_EQ(writeSheet(), 1);
        std::string text = sheet();
        EXPECT_EQ(text.substr(0, c.start.size()), c.start);
        int pregaps = 0;
        for (size_t at = text.find("PREGAP"); at != std::string::npos; at = text.find("PREGAP", at + 1)) ++pregaps;
        EXPECT_EQ(pregaps, c.pregaps);
        // An ISO name in an audio slot is still entered as the table's kind.
        EXPECT_EQ(text.find("MODE1/2048") == std::string::npos, c.row == 300 || c.row == 467);
    }
}

TEST_F(CueSheet, SingleDataTrackAndNinetyNineTracks) {
    prepare(26, {"Bikini Girls.iso"});
    EXPECT_EQ(writeSheet(), 1);
    EXPECT_EQ(sheet(), "FILE \"" + std::string("Bikini Girls.iso") +
                           "\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");

    int row = 0;
    while (summarizeTitle(row).trackCount != 99) ++row;
    prepare(row, trackNames(99));
    EXPECT_EQ(writeSheet(), 1);
    std::string text = sheet();
    EXPECT_NE(text.find("  TRACK 09 "), std::string::npos);
    EXPECT_NE(text.find("  TRACK 10 "), std::string::npos);
    EXPECT_NE(text.find("\"" + std::string("Track-99.bin") + "\""), std::string::npos);
    int entries = 0;
    for (size_t at = text.find("FILE \""); at != std::string::npos; at = text.find("FILE \"", at + 1)) ++entries;
    EXPECT_EQ(entries, 99);
}

TEST_F(CueSheet, AnExistingLongerSheetIsReplacedWhole) {
    writeBytes(folder.file("Sheet.cue"), std::string(100000, 'x'));
    prepare(26, {"a.iso"});
    EXPECT_EQ(writeSheet(), 1);
    EXPECT_EQ(sheet(), "FILE \"a.iso\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");
}

TEST_F(CueSheet, TheLongestNameTheScanRecordsIsWrittenWhole) {
    std::string name = std::string(255, 'n') + ".iso";  // 259 characters
    prepare(26, {name});
    EXPECT_EQ(writeSheet(), 1);
    EXPECT_EQ(sheet(), "FILE \"" + name + "\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");
}

TEST_F(CueSheet, ASheetThatCannotBeCreatedChangesNoName) {
    prepare(300, {"track-01.wav", "track-02.wav", "track-03.wav"});
    FakeSystem system;
    system.failAt(Call::kCreateOrReplace, 1, accessDeniedCode());
    EXPECT_EQ(writeSheet(system.calls()), 0);
    EXPECT_EQ(kinds, std::vector<EventKind>{kindOf<event::CannotOpenSheet>});
    EXPECT_EQ(report, "Error: Cannot open 'Sheet.cue' file for writing : " + systemText(accessDeniedCode()));
    EXPECT_STREQ(set.files[0].name, "track-01.wav");
    EXPECT_FALSE(fileExists(folder.file("Sheet.cue")));
}

// The new sheet is written beside the old one and only a whole one takes its
// place: a failed write, flush or rename leaves the old sheet as it was and
// no draft behind.
TEST_F(CueSheet, AFailedWriteLeavesTheOldSheetWhole) {
    struct Case {
        const char* what;
        Call call;
        int failOn;
        bool shortTransfer;
        int writes;
        EventKind event;
        const char* message;
    } cases[] = {
        {"failed write", Call::kWriteFile, 1, false, 1, kindOf<event::SheetWriteFailed>, "Error: Write operation failed : "},
        {"short write", Call::kWriteFile, 1, true, 1, kindOf<event::SheetWriteFailed>, "Error: Write operation failed : "},
        {"flush", Call::kFlushFile, 1, false, 1, kindOf<event::SheetWriteFailed>, "Error: Write operation failed : "},
        {"rename", Call::kRenameReplacing, 1, false, 1, kindOf<event::CannotPutSheetInPlace>,
         "Error: Cannot put the new sheet in the place of 'Sheet.cue' : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(folder.file("Sheet.cue"), "the old sheet");
        prepare(300, {"a.wav", "b.wav", "c.wav"});
        FakeSystem system;
        system.failAt(c.call, c.failOn, diskFullCode(), c.shortTransfer);
        EXPECT_EQ(writeSheet(system.calls()), 0);
        EXPECT_EQ(system.count(Call::kWriteFile), c.writes);
        EXPECT_EQ(kinds, std::vector<EventKind>{c.event});
        EXPECT_EQ(report, c.message + systemText(diskFullCode()));
        EXPECT_EQ(sheet(), "the old sheet");
        EXPECT_FALSE(fileExists(folder.file("Sheet.cue.partial")));
    }
}

TEST_F(CueSheet, ADraftLeftByAStoppedRunIsReplaced) {
    writeBytes(folder.file("Sheet.cue.partial"), std::string(5000, 'x'));
    prepare(26, {"a.iso"});
    EXPECT_EQ(writeSheet(), 1);
    EXPECT_EQ(sheet(), "FILE \"a.iso\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");
    EXPECT_FALSE(fileExists(folder.file("Sheet.cue.partial")));
}

#ifndef _WIN32
// A link in the sheet's place is replaced by the sheet; what it led to, in
// another folder, is never written.
TEST_F(CueSheet, ALinkInTheSheetsPlaceIsReplacedNotFollowed) {
    TemporaryFolder elsewhere;
    writeBytes(elsewhere.file("precious.txt"), "keep me");
    std::filesystem::create_symlink(elsewhere.file("precious.txt"), folder.file("Sheet.cue"));
    std::filesystem::create_symlink(elsewhere.file("precious.txt"), folder.file("Sheet.cue.partial"));
    prepare(26, {"a.iso"});
    EXPECT_EQ(writeSheet(), 0);  // a link where the draft goes is refused
    EXPECT_EQ(readBytes(elsewhere.file("precious.txt")), "keep me");
    std::filesystem::remove(folder.file("Sheet.cue.partial"));
    EXPECT_EQ(writeSheet(), 1);
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("Sheet.cue")));
    EXPECT_EQ(sheet(), "FILE \"a.iso\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");
    EXPECT_EQ(readBytes(elsewhere.file("precious.txt")), "keep me");
}
#endif
