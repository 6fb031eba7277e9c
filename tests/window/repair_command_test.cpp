// The Repair command on real sets made by the test, after a real Browse: the
// pane, the buttons and the sheet opened for the user.
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "scan/track_scan.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "repair/cue_sheet.h"
#include "repair/repair_run.h"
#include "support/fake_settings.h"
#include "support/fake_system.h"
#include "shell/window_commands.h"
#include "support/fake_window.h"
#include "support/temporary_folder.h"
#include "support/title_sets.h"
#include "support/wave_files.h"

namespace {

constexpr int kImplode = 173;  // data track 1, audio tracks 2 to 10

class RepairCommand : public ::testing::Test {
protected:
    void SetUp() override {
        appState = AppState{};
        appState.waveResizeLimitBytes = 529200;
        resetFakeWindow();
        fakeSettings.clear();
    }

    void TearDown() override { appState.scanned = OpenedSet{}; }

    void makeSet(int row, const std::vector<int64_t>& delta = {}) { writeTitleSet(folder, row, delta); }

    std::optional<SetStatus> scan(int row) {
        appState.selectedTitle = row;
        fakeWindow.chosenPath = folder.file("any.iso");
        return scanTrackFolder(nullptr);
    }

    // Repair as its button runs it: the question before the work, if any;
    // a No does no work.
    uint32_t repair(bool allowDataLoss = false) {
        fakeWindow.pane.clear();
        uint32_t limit = 0;
        if (!chooseRepairLimit(nullptr, &limit)) return 0;
        return repairScannedSet(nullptr, limit, allowDataLoss ? DataCuts::kAllowed : DataCuts::kRefused);
    }

    std::string titleText(int row) {
        char title[kMaxPath];
        titleForUser(titleOf(row), title, sizeof title);
        return title;
    }

    void expectTableSizes(int row) {
        for (uint32_t slot = 0; slot < summarizeTitle(row).trackCount; ++slot) {
            bool audio = titleTable[row].tracks[slot].isAudio != 0;
            std::string path = folder.file(trackFileName(slot, audio));
            ASSERT_EQ(sizeOf(path), trackSize(row, slot)) << path;
            if (!audio) continue;
            std::string header = readPrefix(path, 44);
            EXPECT_EQ(littleEndian32At(header, 4), trackSize(row, slot) - 8);
            EXPECT_EQ(littleEndian32At(header, 40), trackSize(row, slot) - 44);
        }
    }

    TemporaryFolder folder;
    PaneReport report;
};

}  // namespace

TEST_F(RepairCommand, ACorrectSetChangesNothingButStillWritesTheSheet) {
    writeSizedFile(folder.file("Track-01.iso"), 9205760);
    ASSERT_EQ(scan(26), SetStatus::kExact);
    EXPECT_EQ(repair(), 0u);
    EXPECT_EQ(fakeWindow.pane, "Working Folder:\t" + folder.path() +
                                   "\r\nGame Title:\tBikini Girls (U)\r\nTracks to Repair:\t1\r\n\r\n"
                                   "File:\tTrack-01.iso\r\nAction:\tNone, the file size is correct (9,205,760 bytes)."
                                   "\r\n\r\nAction:\tWrote CUE file \"Bikini Girls (U).cue\" to disk.\r\n\r\n"
                                   "Your track files are already correctly sized. No changes were made.\r\n");
    EXPECT_TRUE(fileExists(folder.file("Bikini Girls (U).cue")));
    EXPECT_TRUE(fakeWindow.editorFiles.empty());
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
}

TEST_F(RepairCommand, ARepairedSetReportsEachTrackAndOpensTheSheet) {
    makeSet(kImplode, {2048 * 3, -2352 * 200, 2352 * 7 + 100});
    ASSERT_EQ(scan(kImplode), SetStatus::kNeedsRepair);
    EXPECT_EQ(repair(), 0u);
    // The first run shows the names as found.
    std::string expected = "Working Folder:\t" + folder.path() + "\r\nGame Title:\tImplode (U)\r\nTracks to Repair:\t10\r\n\r\n"
               "File:\tTrack-01.iso\r\nAction:\tReduced the file size by 6,144 bytes.\r\n\r\n"
               "File:\tTrack-02.wav\r\nAction:\tCompleted wave format verification. File is valid.\r\n"
               "Action:\tEnlarged the file size by 470,400 bytes.\r\n\r\n"
               "File:\tTrack-03.wav\r\nAction:\tCompleted wave format verification. File is valid.\r\n"
               "Action:\tReduced the file size by 16,564 bytes.\r\n\r\n"
               "File:\tTrack-04.wav\r\nAction:\tNone, the file size is correct (39,062,060 bytes).\r\n\r\n";
    EXPECT_EQ(fakeWindow.pane.substr(0, expected.size()), expected);
    std::string ending = "Action:\tWrote CUE file \"Implode (U).cue\" to disk.\r\n\r\n"
                         "Success! Your repaired image is now ready for testing!\r\n";
    EXPECT_EQ(fakeWindow.pane.substr(fakeWindow.pane.size() - ending.size()), ending);
    EXPECT_EQ(fakeWindow.editorFiles, std::vector<std::string>{folder.path() + "Implode (U).cue"});
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
    expectTableSizes(kImplode);
}

// Browsing into another folder and cancelling there moves the current folder;
// Repair still works on the set that the last scan recorded and reported.
TEST_F(RepairCommand, RepairWorksOnTheScannedFolderWhereverTheCurrentFolderIs) {
    makeSet(kImplode, {2048});
    ASSERT_EQ(scan(kImplode), SetStatus::kNeedsRepair);
    TemporaryFolder other;
    writeTitleSet(other, kImplode, {2048});
    other.makeCurrent();
    EXPECT_EQ(repair(), 0u);
    EXPECT_EQ(sizeOf(folder.file("Track-01.iso")), trackSize(kImplode, 0));
    EXPECT_EQ(sizeOf(other.file("Track-01.iso")), trackSize(kImplode, 0) + 2048u);
    EXPECT_FALSE(fileExists(other.file("Implode (U).cue")));
}

// A file that is not as the repair left it when it is read back (another
// program cut it) turns the success into a failure, in both programs.
TEST_F(RepairCommand, ARepairClaimsSuccessOnlyForWhatItReadsBack) {
    makeSet(kImplode, {2048, 2352});
    ASSERT_EQ(scan(kImplode), SetStatus::kNeedsRepair);
    bool sheetPlaced = false;
    WindowFakeSystem system;
    system.fake.beforeCall = [&](Call call, int) {
        if (call == Call::kRenameReplacing) sheetPlaced = true;
        if (!sheetPlaced || call != Call::kFileStatus) return;
        std::filesystem::resize_file(folder.file("Track-03.wav"), 44);
        sheetPlaced = false;
    };
    EXPECT_EQ(repair(), 1u);
    std::string three = "Track-03.wav";
    std::string ending = "Action:\tWrote CUE file \"Implode (U).cue\" to disk.\r\n\r\nError:\tAfter the repair '" + three +
                         "' has 44 bytes, not 38,455,244.\r\n\r\nFailure:\t1 error(s) occured!!\r\n";
    ASSERT_GE(fakeWindow.pane.size(), ending.size());
    EXPECT_EQ(fakeWindow.pane.substr(fakeWindow.pane.size() - ending.size()), ending) << fakeWindow.pane;
    EXPECT_EQ(fakeWindow.pane.find("Success!"), std::string::npos);
    EXPECT_TRUE(buttonEnabled(Button::kRepair));
}

// Progress hears each track start and end, in track order, with the track's
// size in the table as its units: a window's bar moves by it.
TEST_F(RepairCommand, ProgressHearsEachTrackStartAndEnd) {
    struct Recorder : Progress {
        std::string steps;
        void advance(const ProgressStep& step) override {
            steps += std::to_string(step.track) + "/" + std::to_string(step.tracks) + " " + step.name + " " +
                     std::to_string(step.done) + "/" + std::to_string(step.total) + "\n";
            EXPECT_EQ(step.work, Work::kRepairing);
        }
    } progress;
    makeSet(kImplode, {2048 * 3});
    ASSERT_EQ(scan(kImplode), SetStatus::kNeedsRepair);
    EXPECT_EQ(repairScannedSet(nullptr, appState.waveResizeLimitBytes, DataCuts::kRefused, WorkWatch{&progress}), 0u);
    std::string expected;
    for (uint32_t k = 0; k < 10; ++k) {
        std::string name = trackFileName(k, k > 0);
        std::string total = std::to_string(trackSize(kImplode, k));
        std::string track = std::to_string(k + 1) + "/10 " + name + " ";
        expected += track + "0/" + total + "\n" + track + total + "/" + total + "\n";
    }
    EXPECT_EQ(progress.steps, expected);
}

// A WAV track farther off than the limit: the window asks, with the track's
// file and the change in seconds exactly, as the limit is set, before the
// repair. Yes repairs it this once; No is the user's choice, said as such:
// nothing is changed and no failure told. The setting stays as it is.
TEST_F(RepairCommand, AChangeBeyondTheLimitIsAskedAboutFirst) {
    struct Case {
        uint32_t limitSeconds;
        int64_t delta;
        const char* change;
        const char* seconds;
        const char* limit;
    } cases[] = {
        {3, -2352 * 300, "705,600", "4 seconds", "3 seconds"},
        {3, -(2352 * 300 + 1764), "707,364", "4.01 seconds", "3 seconds"},
        {1, 2352 * 150, "352,800", "2 seconds", "1 second"},
    };
    for (const Case& c : cases) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.seconds) + (yes ? ", yes" : ", no"));
            appState.waveResizeLimitBytes = c.limitSeconds * 176400;
            std::filesystem::remove(folder.file("Implode (U).cue"));
            makeSet(kImplode, {2048, 0, c.delta});
            ASSERT_EQ(scan(kImplode), SetStatus::kNeedsRepair);
            fakeWindow.questions.clear();
            fakeWindow.answerYes = yes;
            EXPECT_EQ(repair(), 0u);
            ASSERT_EQ(fakeWindow.questions.size(), 1u);
            EXPECT_EQ(fakeWindow.questions[0],
                      "'Track-03.wav' needs " + std::string(c.change) + " bytes of audio (" + c.seconds +
                          ") added or cut, more than the limit of " + c.limit +
                          " that Trackmend.ini sets. A wave that far off is probably too damaged, and another from "
                          "a better source is safer.\r\n\r\nRepair anyway?");
            if (!yes) {
                EXPECT_EQ(fakeWindow.pane, "Not repaired, as you chose: 'Track-03.wav' needs " + std::string(c.change) +
                                               " bytes of audio (" + c.seconds + ") added or cut, more than the "
                                               "limit of " + c.limit + ", and no file was changed. Repair again and "
                                               "answer Yes to repair it all the same.\r\n");
                EXPECT_TRUE(buttonEnabled(Button::kRepair));
                EXPECT_FALSE(fileExists(folder.file("Implode (U).cue")));
            }
            EXPECT_EQ(sizeOf(folder.file("Track-01.iso")), trackSize(kImplode, 0) + (yes ? 0 : 2048));
            EXPECT_EQ(sizeOf(folder.file("Track-03.wav")), trackSize(kImplode, 2) + (yes ? 0 : c.delta));
            EXPECT_EQ(appState.waveResizeLimitBytes, c.limitSeconds * 176400);
            EXPECT_EQ(fakeSettings.count("WaveResizeLimitInSeconds"), 0u);
        }
    }
    // Within the limit nothing is asked.
    appState.waveResizeLimitBytes = 529200;
    makeSet(kImplode, {0, 0, -2352 * 100});
    ASSERT_EQ(scan(kImplode), SetStatus::kNeedsRepair);
    fakeWindow.questions.clear();
    EXPECT_EQ(repair(), 0u);
    EXPECT_TRUE(fakeWindow.questions.empty());
}
