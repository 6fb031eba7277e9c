// CUE sheets as bytes on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue/title_selection.h"
#include "catalogue/title_table.h"
#include "platform/text.h"
#include "repair/cue_sheet.h"
#include "support/fake_system.h"
#include "support/fake_window.h"
#include "support/temporary_folder.h"

namespace {

class CueSheet : public ::testing::Test {
protected:
    void SetUp() override {
        appState = AppState{};
        resetFakeWindow();
        folder.makeCurrent();
    }

    // Selects row, limited to its first count tracks, with these file names.
    void prepare(int row, const std::vector<std::string>& names) {
        selectTitle(row);
        appState.expectedTrackCount = static_cast<uint32_t>(names.size());
        files.assign(names.size(), TrackFile{});
        for (size_t i = 0; i < names.size(); ++i) std::strcpy(files[i].name, names[i].c_str());
        appState.trackFiles = files.data();
    }

    std::string sheet() { return readBytes(folder.file("Sheet.cue")); }

    // A name as this system's sheet writes it.
    static std::string sheetName(std::string name) {
        if (kFileNamesIgnoreCase) upperCaseAscii(&name[0]);
        return name;
    }

    std::vector<TrackFile> files;
    TemporaryFolder folder;
};

std::vector<std::string> trackNames(uint32_t count, const char* pattern = "Track-%02u.bin") {
    std::vector<std::string> names;
    for (uint32_t i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, pattern, i);
        names.push_back(name);
    }
    return names;
}

}  // namespace

TEST(UpperCaseAscii, ChangesOnlyLowerCaseAsciiLetters) {
    char text[] = "track-01 \xE9t\xE9 az AZ_09.wav";
    upperCaseAscii(text);
    EXPECT_STREQ(text, "TRACK-01 \xE9T\xE9 AZ AZ_09.WAV");
}

TEST_F(CueSheet, AudioDataAudioGivesTheElevenLinesWithPregaps) {
    prepare(0, {"Track-01.wav", "Track-02.iso", "Track-03.wav"});  // row 0 begins audio, data, audio
    EXPECT_EQ(writeCueSheet("Sheet.cue"), 1);
    std::string expected = "FILE \"" + sheetName("Track-01.wav") + "\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                           "FILE \"" + sheetName("Track-02.iso") + "\" BINARY\r\n  TRACK 02 MODE1/2048\r\n"
                           "    PREGAP 00:03:00\r\n    INDEX 01 00:00:00\r\n"
                           "FILE \"" + sheetName("Track-03.wav") + "\" WAVE\r\n  TRACK 03 AUDIO\r\n"
                           "    PREGAP 00:02:00\r\n    INDEX 01 00:00:00\r\n";
    EXPECT_EQ(sheet(), expected);
    EXPECT_EQ(sheet().size(), 250u);
    // Windows upper-cases the list itself; elsewhere the names stay as stored.
    EXPECT_STREQ(files[1].name, sheetName("Track-02.iso").c_str());
    EXPECT_EQ(fakeWindow.pane, "");
}

TEST_F(CueSheet, PregapsOnlyWhereTheKindChanges) {
    struct Case {
        int row;
        uint32_t tracks;
        std::string start;
        int pregaps;
    } cases[] = {
        {300, 3, "FILE \"" + sheetName("Track-01.bin") + "\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n", 0},
        {173, 10,
         "FILE \"" + sheetName("Track-01.bin") + "\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n"
         "FILE \"" + sheetName("Track-02.bin") + "\" WAVE\r\n  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n"
         "    INDEX 01 00:00:00\r\nFILE \"" + sheetName("Track-03.bin") + "\" WAVE\r\n  TRACK 03 AUDIO\r\n    INDEX",
         1},
        {0, 28, "", 3},  // audio, data, 25 audio, data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        prepare(c.row, trackNames(c.tracks));
        EXPECT_EQ(writeCueSheet("Sheet.cue"), 1);
        std::string text = sheet();
        EXPECT_EQ(text.substr(0, c.start.size()), c.start);
        int pregaps = 0;
        for (size_t at = text.find("PREGAP"); at != std::string::npos; at = text.find("PREGAP", at + 1)) ++pregaps;
        EXPECT_EQ(pregaps, c.pregaps);
        // An ISO name in an audio slot is still entered as the table's kind.
        EXPECT_EQ(text.find("MODE1/2048") == std::string::npos, c.row == 300);
    }
}

TEST_F(CueSheet, SingleDataTrackAndNinetyNineTracks) {
    prepare(26, {"Bikini Girls.iso"});
    EXPECT_EQ(writeCueSheet("Sheet.cue"), 1);
    EXPECT_EQ(sheet(), "FILE \"" + sheetName("Bikini Girls.iso") +
                           "\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");

    int row = 0;
    while (summarizeTitle(row).trackCount != 99) ++row;
    prepare(row, trackNames(99));
    EXPECT_EQ(writeCueSheet("Sheet.cue"), 1);
    std::string text = sheet();
    EXPECT_NE(text.find("  TRACK 09 "), std::string::npos);
    EXPECT_NE(text.find("  TRACK 10 "), std::string::npos);
    EXPECT_NE(text.find("\"" + sheetName("Track-99.bin") + "\""), std::string::npos);
    int entries = 0;
    for (size_t at = text.find("FILE \""); at != std::string::npos; at = text.find("FILE \"", at + 1)) ++entries;
    EXPECT_EQ(entries, 99);
}

TEST_F(CueSheet, AnExistingLongerSheetIsReplacedWhole) {
    writeBytes(folder.file("Sheet.cue"), std::string(100000, 'x'));
    prepare(26, {"a.iso"});
    EXPECT_EQ(writeCueSheet("Sheet.cue"), 1);
    EXPECT_EQ(sheet(), "FILE \"" + sheetName("a.iso") + "\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");
}

TEST_F(CueSheet, TheLongestNameTheScanRecordsIsWrittenWhole) {
    std::string name = std::string(255, 'n') + ".iso";  // 259 characters
    prepare(26, {name});
    EXPECT_EQ(writeCueSheet("Sheet.cue"), 1);
    EXPECT_EQ(sheet(), "FILE \"" + sheetName(name) + "\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");
}

TEST_F(CueSheet, ASheetThatCannotBeCreatedChangesNoName) {
    prepare(300, {"track-01.wav", "track-02.wav", "track-03.wav"});
    FakeSystemScope system;
    system.fake.failAt(Call::kCreateOrReplace, 1, accessDeniedCode());
    EXPECT_EQ(writeCueSheet("Sheet.cue"), 0);
    EXPECT_EQ(fakeWindow.pane, "Error: Cannot open 'Sheet.cue' file for writing : " + systemText(accessDeniedCode()));
    EXPECT_STREQ(files[0].name, "track-01.wav");
    EXPECT_FALSE(fileExists(folder.file("Sheet.cue")));
}

TEST_F(CueSheet, EveryEntryIsAttemptedAndOneWriteErrorReportedAtTheEnd) {
    for (bool shortWrite : {false, true}) {
        SCOPED_TRACE(shortWrite ? "short write" : "failed write");
        resetFakeWindow();
        prepare(300, {"a.wav", "b.wav", "c.wav"});
        FakeSystemScope system;
        system.fake.failAt(Call::kWriteFile, 2, diskFullCode(), shortWrite);
        EXPECT_EQ(writeCueSheet("Sheet.cue"), 0);
        EXPECT_EQ(system.fake.count(Call::kWriteFile), 3);
        EXPECT_EQ(fakeWindow.pane, "Error: Write operation failed : " + systemText(diskFullCode()));
        std::string b = "FILE \"" + sheetName("b.wav") + "\" WAVE\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:00:00\r\n";
        std::string expected = "FILE \"" + sheetName("a.wav") + "\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n" +
                               (shortWrite ? b.substr(0, b.size() - 1) : "") + "FILE \"" + sheetName("c.wav") +
                               "\" WAVE\r\n  TRACK 03 AUDIO\r\n    INDEX 01 00:00:00\r\n";
        EXPECT_EQ(sheet(), expected);
    }
}
