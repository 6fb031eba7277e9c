// Browse on real folders: the scan, the ordering and the three outcomes of the
// size comparison, read back as the exact pane text.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <atomic>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "scan/track_scan.h"
#include "platform/errors.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "report/grouped_number.h"
#include "support/fake_settings.h"
#include "support/fake_system.h"
#include "shell/window_commands.h"
#include "support/fake_window.h"
#include "support/held_file.h"
#include "support/report_texts.h"
#include "support/temporary_folder.h"
#include "support/wave_files.h"
#include "support/title_sets.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Slots count from 0, so slot 0 is the data track of 1,470,464 bytes and Track-03 is slot 2.
constexpr int kImplode = 173;  // D1470464 A2751884 A38455244 ... A33280844, 10 tracks


class TrackScan : public ::testing::Test {
protected:
    // A fresh AppState also takes the wave resize limit back to its default, so a test that wants
    // the three-second limit has to set it itself.
    void SetUp() override {
        appState = AppState{};
        resetFakeWindow();
        fakeSettings.clear();
    }

    void TearDown() override { appState.scanned = OpenedSet{}; }

    // The entries of delta are bytes added to the table size, by slot; slots past its end keep
    // their exact size. For example {0, -2352, 44} makes Track-02 2,352 bytes too small and
    // Track-03 44 bytes too large, and leaves the other eight right.
    void makeSet(int row, const std::vector<int64_t>& delta = {}) { writeTitleSet(folder, row, delta); }

    std::optional<SetStatus> browse(int row, const std::string& chosen) {
        appState.selectedTitle = row;
        fakeWindow.chosenPath = chosen;
        return scanTrackFolder(nullptr);
    }

    std::string names() const {
        std::string list;
        for (uint32_t i = 0; i < appState.scanned.listing().count; ++i) list += std::string(appState.scanned.listing().files[i].name) + "|";
        return list;
    }

    TemporaryFolder folder;
};

}  // namespace

TEST_F(TrackScan, MatchingSetReportsEveryFileAndEnablesRepair) {
    writeSizedFile(folder.file("Bikini.iso"), 9205760);
    EXPECT_EQ(browse(26, folder.file("Bikini.iso")), SetStatus::kExact);
    EXPECT_EQ(fakeWindow.pane, bikiniGirlsMatchReport(folder.path()));
    EXPECT_TRUE(buttonEnabled(Button::kRepair));
    EXPECT_EQ(fakeSettings["LastPath"], folder.path());
    EXPECT_EQ(std::string(appState.scanned.listing().folder), folder.path());
    EXPECT_EQ(fakeWindow.repaints, 1);
}

TEST_F(TrackScan, WrongSizesAreReportedWithGroupedDifferencesAndTheVerdict) {
    makeSet(kImplode, {0, -2352, 44});
    EXPECT_EQ(browse(kImplode, folder.file("Track-05.wav")), SetStatus::kNeedsRepair);
    const std::string& pane = fakeWindow.pane;
    EXPECT_NE(pane.find("File:\t\tTrack-02.wav\r\nCurrent Size:\t2,749,532 bytes\r\nVerified Size:\t2,751,884 bytes\r\n"
                        "Size Error:\tYour Track File is 2,352 bytes smaller than the original!\r\n\r\n"
                        "File:\t\tTrack-03.wav\r\nCurrent Size:\t38,455,288 bytes\r\nVerified Size:\t38,455,244 bytes\r\n"
                        "Size Error:\tYour Track File is 44 bytes larger than the original!\r\n\r\n"),
              std::string::npos);
    std::string ending =
        "Total Track Files Analyzed:\t10\r\nTotal Image Size Computed:\t299,974,984 bytes\r\n"
        "Total Verified Image Size:\t299,977,292 bytes\r\n"
        "Total Size Errors Detected:\t2 (Use Repair!!)\r\n\r\nYour image is unstable and needs repairing! Clicking the "
        "Repair button would now begin\r\nthe salvaging process. But before that, be sure the track files are listed "
        "in the order you\r\nintended and/or believe to be correct. If not, simply rename them using a strict naming"
        "\r\nconvention such as Track-01.wav, Track-02.iso, etc. then restart this program. Good luck!\r\n";
    ASSERT_GE(pane.size(), ending.size());
    EXPECT_EQ(pane.substr(pane.size() - ending.size()), ending);
    EXPECT_TRUE(buttonEnabled(Button::kRepair));
}

TEST_F(TrackScan, EqualTotalsStillGiveSizeErrorsAndKindsAreNotCompared) {
    // A WAV file in the data slot and an ISO file in an audio slot count by
    // size alone; the WAV files of audio tracks hold CD audio.
    writeWaveFile(folder.file("Track-01.wav"), trackSize(kImplode, 0));
    writeSizedFile(folder.file("Track-02.iso"), trackSize(kImplode, 1) + 2352);
    writeWaveFile(folder.file("Track-03.wav"), trackSize(kImplode, 2) - 2352);
    for (int slot = 3; slot < 10; ++slot) {
        writeWaveFile(folder.file("Track-" + std::string(slot < 9 ? "0" : "") + std::to_string(slot + 1) + ".wav"),
                      trackSize(kImplode, slot));
    }
    EXPECT_EQ(browse(kImplode, folder.file("Track-01.wav")), SetStatus::kNeedsRepair);
    const std::string& pane = fakeWindow.pane;
    EXPECT_NE(pane.find("File:\t\tTrack-01.wav\r\nCurrent Size:\t1,470,464 bytes\r\nVerified Size:\t1,470,464 bytes\r\n"
                        "Size Match:\tOK\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(pane.find("Total Image Size Computed:\t299,977,292 bytes\r\nTotal Verified Image Size:\t299,977,292 "
                        "bytes\r\nTotal Size Errors Detected:\t2 (Use Repair!!)\r\n"),
              std::string::npos);
}

TEST_F(TrackScan, NamesOfUnequalLengthGiveTheRenameWarningWhateverTheCount) {
    writeSizedFile(folder.file("Track-1.iso"), 9205760);
    writeSizedFile(folder.file("Track-10.wav"), 1000);
    for (int row : {kImplode, 26}) {  // two files: fewer than 10, more than 1
        fakeSettings.clear();
        EXPECT_EQ(browse(row, folder.file("Track-1.iso")), SetStatus::kUnfit);
        char title[kMaxPath];
        titleForUser(titleOf(row), title, sizeof title);
        EXPECT_EQ(fakeWindow.pane,
                  "Warning: One or more track files were found in the folder you selected that vary in file name\r\n"
                  "length! You must correctly rename all files before proceeding! They MUST be renamed to be\r\n"
                  "in sequential order and of the same length, for example, Track-01.wav, Track-02.iso,\r\n"
                  "Track-03.wav ... Track-32.iso, etc. Sorting determines track order, so it must be correct!\r\n"
                  "\r\nWorking Folder:\t" + folder.path() + "\r\nGame Title:\t" + title +
                      "\r\nTotal Track Files Found:\t2\r\n\r\n"
                      "     -------------------------- Track Files Found List --------------------------\r\n"
                      "Track-1.iso\r\nTrack-10.wav\r\n");
        EXPECT_FALSE(buttonEnabled(Button::kRepair));
        EXPECT_TRUE(fakeSettings.empty());
    }
}

TEST_F(TrackScan, AWrongFileCountGivesMoreOrLess) {
    writeSizedFile(folder.file("Track-01.iso"), 100);
    writeSizedFile(folder.file("Track-02.wav"), 200);
    writeSizedFile(folder.file("Track-03.wav"), 300);
    struct Case {
        int row;
        const char* word;
        const char* expected;
    } cases[] = {{26, "More", "1"}, {kImplode, "Less", "10"}};
    for (const Case& c : cases) {
        EXPECT_EQ(browse(c.row, folder.file("Track-02.wav")), SetStatus::kUnfit);
        char title[kMaxPath];
        titleForUser(titleOf(c.row), title, sizeof title);
        EXPECT_EQ(fakeWindow.pane,
                  std::string("Warning: ") + c.word +
                      " track files were found in the folder you selected than correspond to the\r\n"
                      "actual game title selection. Cannot continue. Try another game title selection and/or\r\n"
                      "check the files in the folder you selected.\r\n\r\nWorking Folder:\t" + folder.path() +
                      "\r\nGame Title:\t" + title + "\r\nTotal Track Files Expected:\t" + c.expected +
                      "\r\nTotal Track Files Found:\t3\r\n\r\n"
                      "     -------------------------- Track Files Found List --------------------------\r\n"
                      "Track-01.iso\r\nTrack-02.wav\r\nTrack-03.wav\r\n");
        EXPECT_FALSE(buttonEnabled(Button::kRepair));
    }
    EXPECT_TRUE(fakeSettings.empty());
}

TEST_F(TrackScan, ALongFileListIsCutAtWholeLinesInsideTheReportBuffer) {
    for (int i = 0; i < 300; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "A-rather-long-track-file-name-of-a-set-%03d.iso", i);
        writeSizedFile(folder.file(name), 2048);
    }
    EXPECT_EQ(browse(26, folder.file("A-rather-long-track-file-name-of-a-set-000.iso")), SetStatus::kUnfit);
    const std::string& pane = fakeWindow.pane;
    EXPECT_LT(pane.size(), static_cast<size_t>(kReportBufferSize));
    size_t last = pane.rfind("\r\n", pane.size() - 3);
    std::string closing = pane.substr(last + 2);
    unsigned listed = 0;
    for (size_t at = pane.find("-set-"); at != std::string::npos; at = pane.find("-set-", at + 1)) ++listed;
    EXPECT_EQ(closing, "... and " + std::to_string(300 - listed) + " more track file(s) not listed here.\r\n");
    EXPECT_NE(pane.find("A-rather-long-track-file-name-of-a-set-" + std::to_string(listed - 1) + ".iso\r\n... and"),
              std::string::npos);
    EXPECT_GT(listed, 100u);
}

// The two titles without a data track are sets of WAV files alone; a folder
// with neither kind still ends with the wildcard error.
TEST_F(TrackScan, AFolderOfWaveFilesAloneIsASetAndAnEmptyOneIsNot) {
    writeWaveFile(folder.file("Track-01.wav"), 128595644);
    writeWaveFile(folder.file("Track-02.wav"), 14676524);
    writeWaveFile(folder.file("Track-03.wav"), 31340444);
    EXPECT_EQ(browse(300, folder.file("Track-01.wav")), SetStatus::kExact);
    EXPECT_TRUE(buttonEnabled(Button::kRepair));
    appState.scanned = OpenedSet{};

    for (const char* name : {"Track-01.wav", "Track-02.wav", "Track-03.wav"}) std::filesystem::remove(folder.file(name));
    writeSizedFile(folder.file("notes.txt"), 10);
    fakeWindow.buttons[Button::kRepair] = true;
    EXPECT_EQ(browse(300, folder.file("notes.txt")), SetStatus::kUnreadable);
    EXPECT_EQ(fakeWindow.pane, "Error: Wildcard search for *.ISO file(s) in the selected folder failed : " +
                                   systemText(nothingFoundCode()));
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
    EXPECT_EQ(appState.scanned.listing().files, nullptr);
    EXPECT_EQ(appState.scanned.listing().count, 0u);
}

TEST_F(TrackScan, AFolderThatCannotBeEnteredIsReported) {
    std::string missing = folder.path() + "gone" + kPathSeparator;
    EXPECT_EQ(browse(26, missing + "Track-01.iso"), std::nullopt);
    EXPECT_EQ(fakeWindow.pane.find("Error: Can't set current directory to '" + missing + "' : "), 0u);
    EXPECT_EQ(fakeWindow.pane.substr(fakeWindow.pane.size() - 2), "\r\n");
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
    EXPECT_EQ(appState.scanned.listing().folder[0], '\0');
}

TEST_F(TrackScan, CancelLeavesTheEarlierScanAlone) {
    writeSizedFile(folder.file("Bikini.iso"), 9205760);
    browse(26, folder.file("Bikini.iso"));
    std::string pane = fakeWindow.pane;
    TrackFile* list = appState.scanned.listing().files.get();
    EXPECT_EQ(browse(26, ""), std::nullopt);
    EXPECT_EQ(fakeWindow.pane, pane);
    EXPECT_EQ(appState.scanned.listing().files.get(), list);
    EXPECT_EQ(appState.scanned.listing().count, 1u);
    EXPECT_TRUE(buttonEnabled(Button::kRepair));
}

TEST_F(TrackScan, EveryMatchingEntryIsRecordedHiddenFilesToo) {
    writeSizedFile(folder.file("Track-01.iso"), 2048);
    writeSizedFile(folder.file("Track-02.WAV"), 44);
#ifdef _WIN32
    writeSizedFile(folder.file("Track-03.wav"), 88);
    SetFileAttributesA(folder.file("Track-03.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const char* hidden = "Track-03.wav";
#else
    writeSizedFile(folder.file(".rack-03.wav"), 88);
    const char* hidden = ".rack-03.wav";
#endif
    writeSizedFile(folder.file("Track-04.txt"), 1);
    browse(kImplode, folder.file("Track-01.iso"));
    ASSERT_EQ(appState.scanned.listing().count, 3u);
    std::string expected = std::string(hidden).substr(0, 1) == "." ? std::string(hidden) + "|Track-01.iso|Track-02.WAV|"
                                                                    : "Track-01.iso|Track-02.WAV|Track-03.wav|";
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(appState.scanned.listing().totalSize, 2048u + 44u + 88u);
}

// Something named like a track that is no regular file would be sized 0 and
// then fail every repair: the scan says what it is, at once, and Repair
// stays off.
TEST_F(TrackScan, AnEntryNamedLikeATrackThatIsNoFileIsSaidForWhatItIs) {
    struct Case {
        const char* what;
        void (*arrange)(const TemporaryFolder& folder);
        const char* kind;
    } cases[] = {
        {"a folder", [](const TemporaryFolder& folder) { std::filesystem::create_directory(folder.file("Track-02.wav")); },
         "a folder"},
#ifndef _WIN32
        {"a pipe", [](const TemporaryFolder& folder) { ASSERT_EQ(mkfifo(folder.file("Track-02.wav").c_str(), 0600), 0); },
         "a named pipe"},
        {"a broken link",
         [](const TemporaryFolder& folder) {
             std::filesystem::create_symlink(folder.file("gone.wav"), folder.file("Track-02.wav"));
         },
         "a link that leads to no file (its target is gone, or it leads round in a loop)"},
        {"a link in a loop",
         [](const TemporaryFolder& folder) {
             std::filesystem::create_symlink(folder.file("Track-02.wav"), folder.file("Track-02.wav"));
         },
         "a link that leads to no file (its target is gone, or it leads round in a loop)"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeWindow();
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
        writeSizedFile(folder.file("Track-01.iso"), 2048);
        c.arrange(folder);
        browse(kImplode, folder.file("Track-01.iso"));
        EXPECT_EQ(fakeWindow.pane, "Error: 'Track-02.wav' is " + std::string(c.kind) +
                                       ", not a track file. Every track must be a regular file: move it out of the "
                                       "folder, or put the track's file in its place, and try again.\r\n");
        EXPECT_FALSE(buttonEnabled(Button::kRepair));
        EXPECT_EQ(appState.scanned.listing().count, 0u);
    }
}

// A file of 4 GiB plus its table size is not of the right size: sizes and
// totals are kept and shown in full.
TEST_F(TrackScan, SizesAreKeptInFull64Bits) {
    writeSizedFile(folder.file("Track-01.iso"), (uint64_t(1) << 32) + 9205760);
    EXPECT_EQ(browse(26, folder.file("Track-01.iso")), SetStatus::kNeedsRepair);
    ASSERT_EQ(appState.scanned.listing().count, 1u);
    EXPECT_EQ(appState.scanned.listing().files[0].size, (uint64_t(1) << 32) + 9205760);
    EXPECT_EQ(appState.scanned.listing().totalSize, (uint64_t(1) << 32) + 9205760);
    EXPECT_NE(fakeWindow.pane.find("File:\t\tTrack-01.iso\r\nCurrent Size:\t4,304,173,056 bytes\r\nVerified Size:\t"
                                   "9,205,760 bytes\r\nSize Error:\tYour Track File is 4,294,967,296 bytes larger than "
                                   "the original!\r\n"),
              std::string::npos)
        << fakeWindow.pane;
    EXPECT_NE(fakeWindow.pane.find("Total Image Size Computed:\t4,304,173,056 bytes\r\n"), std::string::npos);
}

TEST_F(TrackScan, AListThatCannotBeAllocatedEndsTheScanCleanly) {
    WindowFakeSystem system;
    system.fake.failAt(Call::kAllocate, 1, diskFullCode());
    writeSizedFile(folder.file("Bikini.iso"), 9205760);
    fakeWindow.buttons[Button::kRepair] = true;
    EXPECT_EQ(browse(26, folder.file("Bikini.iso")), SetStatus::kUnreadable);
    // An allocation that fails carries no reason of its own: the system's
    // words for memory that ran out.
    EXPECT_EQ(fakeWindow.pane, "Error: Failed to allocate the list of 1 track files : " + systemText(noRoomErrorCode()));
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
    EXPECT_EQ(appState.scanned.listing().files, nullptr);
    EXPECT_EQ(appState.scanned.listing().count, 0u);
}

// What the program cannot open is refused at Browse with why, and no earlier
// scan stays behind to be repaired: a path too long, a path or a track name
// the system hands over only with '?' for letters it cannot pass.
TEST_F(TrackScan, WhatCannotBeOpenedIsRefusedWithWhy) {
    struct Case {
        const char* name;
        std::string chosen;
        FileChoice choice;
        std::string lostName;
        std::string pane;
        std::optional<SetStatus> status;  // none where the scan ends before the set is opened
    } cases[] = {
        {"path too long", folder.path() + std::string(300, 'd'), FileChoice::kChosen, "",
         "Error: The path of the file you chose is longer than 259 characters, more than this program can open. "
         "Move the set into a folder with a shorter path and Browse again.\r\n", std::nullopt},
        {"path with lost letters", "C:\\???\\Track-01.iso", FileChoice::kNameLost, "",
         "Error: The path 'C:\\???\\Track-01.iso' holds characters that this system cannot pass to the program "
         "(each '?' stands for one), so the set cannot be opened. Rename the folder or the files with other "
         "letters and Browse again.\r\n", std::nullopt},
        {"track name with lost letters", folder.file("Bikini.iso"), FileChoice::kChosen, "Bikini.iso",
         "Error: The name of the track file 'Bikini.iso' holds characters that this system cannot pass to the "
         "program (each '?' stands for one), so the file cannot be opened. Rename it with other letters and scan "
         "the folder again.\r\n", SetStatus::kUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSizedFile(folder.file("Bikini.iso"), 9205760);
        ASSERT_EQ(browse(26, folder.file("Bikini.iso")), SetStatus::kExact);  // a scan to lose
        WindowFakeSystem system;
        if (!c.lostName.empty()) system.fake.lostNames.insert(c.lostName);
        fakeWindow.choice = c.choice;
        EXPECT_EQ(browse(26, c.chosen), c.status);
        fakeWindow.choice = FileChoice::kChosen;
        EXPECT_EQ(fakeWindow.pane, c.pane);
        EXPECT_FALSE(buttonEnabled(Button::kRepair));
        EXPECT_EQ(appState.scanned.listing().count, 0u);
    }
}

// A set that does not fit the chosen title but fits one other: the user is
// asked, and a yes checks the same folder against that title, as if chosen
// in the list; a no leaves the scan as it was.
TEST_F(TrackScan, TheTitleTheFilesFitIsOfferedAndTakenInOneStep) {
    makeSet(kImplode, {0, 4 * 700});
    appState.waveResizeLimitBytes = 529200;  // 3 seconds, as the window reads it
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        resetFakeWindow();
        fakeWindow.answerYes = yes;
        std::optional<SetStatus> outcome = browse(26, folder.file("Track-01.iso"));
        ASSERT_EQ(fakeWindow.questions.size(), 1u);
        EXPECT_EQ(fakeWindow.questions[0], "The files in this folder do not fit \"Bikini Girls (U)\", but they fit "
                                           "\"Implode (U)\".\r\n\r\nCheck them against \"Implode (U)\" instead?");
        EXPECT_EQ(appState.selectedTitle, yes ? kImplode : 26);
        EXPECT_EQ(fakeWindow.selectedIndex, yes ? kImplode : -1);
        EXPECT_EQ(outcome, yes ? SetStatus::kNeedsRepair : SetStatus::kUnfit);
        EXPECT_EQ(buttonEnabled(Button::kRepair), yes);
        EXPECT_EQ(fakeWindow.pane.find("Working Folder: " + folder.path()), yes ? 0u : std::string::npos);
    }
    // A set that fits the chosen title asks nothing.
    resetFakeWindow();
    browse(kImplode, folder.file("Track-01.iso"));
    EXPECT_TRUE(fakeWindow.questions.empty());
}

// Browse opens where the last set was found, whatever the dialog remembers.
TEST_F(TrackScan, BrowseOpensInTheLastSetsFolder) {
    writeSizedFile(folder.file("Bikini.iso"), 9205760);
    EXPECT_EQ(browse(26, folder.file("Bikini.iso")), SetStatus::kExact);
    fakeWindow.chosenPath.clear();
    EXPECT_EQ(scanTrackFolder(nullptr), std::nullopt);
    EXPECT_EQ(fakeWindow.dialogFolder, folder.path());
}

// Files dropped before a title is chosen: the title they fit is chosen, as
// in the list, and the set is checked against it; where none fits, the pane
// says the title must be chosen first and nothing can be repaired.
TEST_F(TrackScan, FilesDroppedBeforeATitleFindTheirTitle) {
    makeSet(kImplode, {0, 2352});
    appState.selectedTitle = -1;
    appState.waveResizeLimitBytes = 529200;  // 3 seconds, as the window reads it
    char path[kMaxPath];
    std::snprintf(path, sizeof path, "%s", folder.file("Track-01.iso").c_str());
    EXPECT_EQ(scanChosenFile(nullptr, FileChoice::kChosen, path), SetStatus::kNeedsRepair);
    EXPECT_EQ(appState.selectedTitle, kImplode);
    EXPECT_EQ(fakeWindow.selectedIndex, kImplode);
    EXPECT_EQ(fakeWindow.pane.find("Working Folder: " + folder.path()), 0u) << fakeWindow.pane;
    EXPECT_TRUE(buttonEnabled(Button::kRepair)) << fakeWindow.pane;
    EXPECT_TRUE(fakeWindow.questions.empty());

    TemporaryFolder odd;
    writeSizedFile(odd.file("Track-01.iso"), 2048 * 7);
    resetFakeWindow();
    appState = AppState{};
    std::snprintf(path, sizeof path, "%s", odd.file("Track-01.iso").c_str());
    EXPECT_EQ(scanChosenFile(nullptr, FileChoice::kChosen, path), SetStatus::kUnfit);
    EXPECT_EQ(fakeWindow.pane, "Error: No one title fits the files in '" + odd.path() +
                                   "'. Choose the set's title in the list, then Browse for it.\r\n");
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
    EXPECT_EQ(appState.scanned.listing().count, 0u);
}

// A repair that would write a path the system calls cannot take (the
// sheet's draft beside the tracks) is not offered: the pane says which.
TEST_F(TrackScan, ARepairThatCouldNotWriteItsFilesIsNotOffered) {
    std::string deep = folder.path() + std::string(240 - folder.path().size(), 'd') + kPathSeparator;
    std::filesystem::create_directories(deep);
    writeSizedFile(deep + "Bikini.iso", 9205000);
    EXPECT_EQ(browse(26, deep + "Bikini.iso"), SetStatus::kNeedsRepair);
    std::string sheetDraft = deep + "Bikini Girls (U).cue";
    EXPECT_NE(fakeWindow.pane.find("Error: A repair would write '" + sheetDraft +
                                   "', a path longer than 259 characters, more than this program can write. Move the "
                                   "set into a folder with a shorter path and Browse again.\r\n"),
              std::string::npos)
        << fakeWindow.pane;
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
}

#ifndef _WIN32
// A set of compressed tracks at their sizes needs decoding: it is offered a
// repair (which decodes them), never an export that would refuse them.
TEST_F(TrackScan, CompressedTracksAreNotOfferedAnExport) {
    // Exactly the audio of Bomberman '94 Taikenban (J)'s first track, by flac.
    std::string signal = readBytes(std::string(TRACKMEND_ENCODED) + "/Track-01.flac.raw");
    signal.resize(trackSize(33, 0) - 44, '\0');
    writeBytes(folder.file("audio.raw"), signal);
    std::string encode = "flac -s --force-raw-format --endian=little --sign=signed --channels=2 --bps=16 "
                         "--sample-rate=44100 '" + folder.file("audio.raw") + "' -o '" + folder.file("Track-01.flac") + "'";
    ASSERT_EQ(std::system(encode.c_str()), 0);
    std::filesystem::remove(folder.file("audio.raw"));
    writeSizedFile(folder.file("Track-02.iso"), 636928);
    EXPECT_EQ(browse(33, folder.file("Track-01.flac")), SetStatus::kNeedsDecoding) << fakeWindow.pane;
    EXPECT_TRUE(buttonEnabled(Button::kRepair));
    EXPECT_FALSE(buttonEnabled(Button::kExport));
}
#endif

// What a set's files hold is its status before their sizes are: a FLAC that
// does not decode (its file's own size shown, never 0, and why), a WAV file
// of 48 kHz audio, and a WAV file whose audio is its track's behind a LIST
// chunk (larger by the chunk) are each said in the pane, and offered only
// what can be done: no repair for the first two, a repair but no export for
// the third.
TEST_F(TrackScan, WhatTheFilesHoldIsDecidedBeforeTheirSizes) {
    std::string flac = readBytes(std::string(TRACKMEND_ENCODED) + kPathSeparator + "Track-01.flac");
    uint32_t audio = trackSize(33, 0) - 44;
    char half[kGroupedNumberSize];
    formatGrouped(flac.size() / 2, half);
    struct Case {
        const char* what;
        std::string name;   // of the audio track's file
        std::string bytes;
        SetStatus status;
        std::string line;   // in the pane
        bool repair, exportOn;
    } cases[] = {
        {"a FLAC cut in half", "Track-01.flac", flac.substr(0, flac.size() / 2), SetStatus::kUndecodable,
         "Error:\t'Track-01.flac' cannot be decoded: the decoder lost its place in the stream (damaged bytes).\r\n"
         "Working Folder: " + folder.path() + "\r\n\r\nFile:\t\tTrack-01.flac\r\nFile Size:\t" + half + " bytes\r\n"
         "Verified Size:\t7,077,212 bytes\r\nSize Error:\tIt cannot be decoded (the reason is above); a repair "
         "cannot make it this track.\r\n\r\n",
         false, false},
        {"a WAV file of 48 kHz audio", "Track-01.wav",
         [audio] {
             WaveFields fields;
             fields.sampleRate = 48000;
             fields.byteRate = 192000;
             return waveHeaderBytes(fields, audio + 36 + 9000, audio + 9000) + std::string(audio + 9000, '\0');
         }(),
         SetStatus::kFormat,
         "Size Error:\tIt holds no CD audio (the reason is above); a repair cannot make it this track.\r\n", false,
         false},
        {"the track's audio behind a LIST chunk", "Track-01.wav",
         [audio] {
             std::string header = waveHeaderBytes(WaveFields{}, audio + 48, audio);
             return header.substr(0, 36) + "LIST" + std::string("\x04\0\0\0INFO", 8) + "data" + header.substr(40, 4) +
                    std::string(audio, '\0');
         }(),
         SetStatus::kLayout,
         "Warning:\t'Track-01.wav' is at its size, but other chunks stand around its audio, which does not start at "
         "byte 44: a repair writes it again with the 44-byte header of CD audio.\r\n",
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeWindow();
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
        writeBytes(folder.file(c.name), c.bytes);
        writeSizedFile(folder.file("Track-02.iso"), trackSize(33, 1));
        fakeWindow.buttons[Button::kExport] = true;
        EXPECT_EQ(browse(33, folder.file("Track-02.iso")), c.status) << fakeWindow.pane;
        EXPECT_NE(fakeWindow.pane.find(c.line), std::string::npos) << fakeWindow.pane;
        EXPECT_EQ(buttonEnabled(Button::kRepair), c.repair);
        EXPECT_EQ(buttonEnabled(Button::kExport), c.exportOn);
    }
}

// A track's file another program holds, even one that only reads it (the
// window opens every file for itself alone): the set is busy, said as such
// in its block and at the end, and neither a repair nor an export is offered.
TEST_F(TrackScan, AFileAnotherProgramHoldsIsBusyAndOffersNothing) {
    std::string flac = readBytes(std::string(TRACKMEND_ENCODED) + kPathSeparator + "Track-01.flac");
    const struct {
        const char* what;
        const char* name;  // of the audio track's file
        Holding holding;
        const char* error;  // the reason above
    } cases[] = {
        {"a WAV file another program reads", "Track-01.wav", Holding::kReading,
         "Error:\tCannot open 'Track-01.wav' to check its header : "},
        {"a WAV file another program holds alone", "Track-01.wav", Holding::kAlone,
         "Error:\tCannot open 'Track-01.wav' to check its header : "},
        {"a FLAC file another program reads", "Track-01.flac", Holding::kReading,
         "Error:\t'Track-01.flac' cannot be decoded: another program holds it.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeWindow();
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
        writeTitleSet(folder, 33);
        if (c.name != std::string("Track-01.wav")) {
            std::filesystem::remove(folder.file("Track-01.wav"));
            writeBytes(folder.file(c.name), flac);
        }
        HeldFile held(folder.file(c.name), c.holding);
        ASSERT_TRUE(held.held());
        fakeWindow.buttons[Button::kExport] = true;
        EXPECT_EQ(browse(33, folder.file("Track-02.iso")), SetStatus::kBusy) << fakeWindow.pane;
        EXPECT_EQ(fakeWindow.pane.rfind(c.error, 0), 0u) << fakeWindow.pane;
        EXPECT_NE(fakeWindow.pane.find(std::string("File:\t\t") + c.name + "\r\n"), std::string::npos);
        EXPECT_NE(fakeWindow.pane.find("Size Error:\tAnother program holds it, so what it holds is not known yet.\r\n"
                                       "\r\nFile:\t\tTrack-02.iso"),
                  std::string::npos)
            << fakeWindow.pane;
        EXPECT_NE(fakeWindow.pane.find("\r\n\r\n1 track file(s) are held by another program: scan the folder again "
                                       "once it has let them go.\r\n"),
                  std::string::npos)
            << fakeWindow.pane;
        EXPECT_FALSE(buttonEnabled(Button::kRepair));
        EXPECT_FALSE(buttonEnabled(Button::kExport));
    }
}

#ifndef _WIN32
// A decoder library this machine lacks (the test command runs this test in
// a process of its own that cannot load libFLAC): the pane says which to
// install, and offers no repair.
TEST_F(TrackScan, WithoutADecoderLibraryThePaneSaysWhichToInstall) {
    ASSERT_NE(std::getenv("TRACKMEND_HIDDEN_LIBRARIES"), nullptr) << "run where libFLAC cannot be loaded";
    writeBytes(folder.file("Track-01.flac"),
               readBytes(std::string(TRACKMEND_ENCODED) + kPathSeparator + "Track-01-exact.flac"));
    writeSizedFile(folder.file("Track-02.iso"), trackSize(33, 1));
    EXPECT_EQ(browse(33, folder.file("Track-01.flac")), SetStatus::kUndecodable);
    std::string ending =
        "Total Size Errors Detected:\t1\r\n\r\n1 compressed track(s) cannot be decoded here: the decoder library each "
        "needs is missing or incomplete (the reason above names it); install it and scan the folder again.\r\n";
    EXPECT_EQ(fakeWindow.pane.find("Error:\t'Track-01.flac' cannot be decoded: it needs libFLAC.so."), 0u)
        << fakeWindow.pane;
    ASSERT_GE(fakeWindow.pane.size(), ending.size());
    EXPECT_EQ(fakeWindow.pane.substr(fakeWindow.pane.size() - ending.size()), ending);
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
    EXPECT_FALSE(buttonEnabled(Button::kExport));
}
#endif

// A scan stopped while it measures compressed tracks says so and offers
// nothing, whether a title was chosen or not (then no title is asked for).
TEST_F(TrackScan, AStoppedScanSaysSoAndOffersNothing) {
    makeSet(kImplode);
    std::filesystem::remove(folder.file("Track-02.wav"));
    writeBytes(folder.file("Track-02.flac"), "fLaC");
    for (int row : {kImplode, -1}) {
        SCOPED_TRACE(row);
        resetFakeWindow();
        fakeWindow.buttons[Button::kRepair] = true;
        fakeWindow.buttons[Button::kExport] = true;
        appState.selectedTitle = row;
        std::atomic<bool> stop{true};
        ScannedFolder scanned = openScannedFolder(folder.path().c_str(), row, 529200, WorkWatch{nullptr, &stop});
        EXPECT_EQ(scanned.set.listing().error, ListingError::kStopped);
        EXPECT_EQ(finishScan(nullptr, std::move(scanned)), SetStatus::kUnreadable);
        EXPECT_EQ(fakeWindow.pane, "Stopped as asked: the set's compressed tracks were not all measured, and nothing "
                                   "was changed. Scan the set again to see it.\r\n");
        EXPECT_FALSE(buttonEnabled(Button::kRepair));
        EXPECT_FALSE(buttonEnabled(Button::kExport));
    }
}
