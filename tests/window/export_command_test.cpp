// The window's Export: the device and the folder asked, the set exported as
// its files are now through the engine, the report in the pane.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "decode/compressed_tracks.h"
#include "disc/disc_layout.h"
#include "export/bin_export.h"
#include "platform/text.h"
#include "report/report_log.h"
#include "scan/track_scan.h"
#include "shell/window_commands.h"
#include "support/fake_settings.h"
#include "support/fake_window.h"
#include "support/held_file.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"

namespace {

constexpr int kRow = 33;  // "Bomberman '94 Taikenban (J)": an audio track, then a data track
const char kName[] = "Bomberman '94 Taikenban (J)";
// What an export names its files and folder: its disc's name in redump's list of 2020.
const char kExported[] = "Bomberman '94 (Japan) (Sample)";

std::string patterned(uint64_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (uint64_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed * 13 + i / 2352) % 251 + 1);
    return bytes;
}

}  // namespace

// A set that is no longer at its sizes is sent back to Repair and nothing is
// written.
TEST(ExportCommand, TheWindowExportsTheScannedSetForTheChosenDevice) {
    appState = AppState{};
    resetFakeWindow();
    fakeSettings.clear();
    TemporaryFolder folder, out;
    writeTitleSet(folder, kRow);
    writeBytes(folder.file("Track-01.wav"), readPrefix(folder.file("Track-01.wav"), 44) +
                                                 patterned(trackSize(kRow, 0) - 44, 1));
    writeBytes(folder.file("Track-02.iso"), patterned(trackSize(kRow, 1), 2));
    // The engine's own BIN of the disc, to compare the window's with.
    TestRun run;
    SetListing set = listTrackFiles(run, folder.path().c_str(), compressedTracks());
    DiscLayout layout = titleLayout(kRow);
    ASSERT_EQ(exportBinCue(run, ExportJob{set, layout, out.path().c_str(), kExported, ExistingFiles::kKept,
                                          BinFiles::kOneForTheDisc}),
              0u)
        << run.text();
    std::string binOfTheDisc = readBytes(out.path() + kExported + ".bin");

    appState.selectedTitle = kRow;
    fakeWindow.chosenPath = folder.file("Track-01.wav");
    ASSERT_EQ(scanTrackFolder(nullptr), SetStatus::kExact) << fakeWindow.pane;
    EXPECT_TRUE(buttonEnabled(Button::kExport));
    ExportTarget target{};
    EXPECT_FALSE(chooseExportTarget(nullptr, &target));  // cancelled
    EXPECT_EQ(fakeWindow.proposedExportFolder, appState.scanned.listing().folder + "Export");
    fakeWindow.exportDevice = 2;  // mist: one BIN in a folder of the game's own
    fakeWindow.exportFolders = {out.path() + "window"};
    ASSERT_TRUE(chooseExportTarget(nullptr, &target));
    EXPECT_STREQ(kDeviceLayouts[target.device].name, "mist");
    // The next export proposes the same device and folder, as the settings keep them.
    EXPECT_EQ(fakeSettings["ExportDevice"], "mist");
    EXPECT_EQ(fakeSettings["ExportFolder"], out.path() + "window");
    // The export's lines go under the scan's report.
    std::string report = fakeWindow.pane;
    ASSERT_EQ(exportScannedSet(nullptr, target), 0u) << fakeWindow.pane;
    std::string game = out.path() + "window" + kPathSeparator + kExported + kPathSeparator;
    EXPECT_EQ(fakeWindow.pane, report + "\r\nExported " + std::string(kExported) + " to " + game + "\r\n");
    EXPECT_TRUE(readBytes(game + kExported + ".bin") == binOfTheDisc);
    EXPECT_EQ(readBytes(game + kExported + ".cue").substr(0, 50),
              "FILE \"Bomberman '94 (Japan) (Sample).bin\" BINARY\r\n");

    // Files of the export's names that are there already: the window asks.
    // A no writes nothing and is said as the user's choice, no error.
    std::string bin = game + kExported + ".bin";
    writeBytes(bin, "mine");
    fakeWindow.pane.clear();
    fakeWindow.answerYes = false;
    EXPECT_EQ(exportScannedSet(nullptr, target), 0u);
    ASSERT_EQ(fakeWindow.questions.size(), 1u);
    EXPECT_EQ(fakeWindow.questions[0], "'" + bin + "' and the export's other files are there already. Replace them?");
    EXPECT_EQ(fakeWindow.pane, "\r\nNothing was written, as you chose: '" + bin +
                                   "' and the export's other files there were kept as they are.\r\n");
    EXPECT_EQ(readBytes(bin), "mine");
    // A yes replaces them.
    fakeWindow.pane.clear();
    fakeWindow.answerYes = true;
    EXPECT_EQ(exportScannedSet(nullptr, target), 0u);
    EXPECT_EQ(fakeWindow.pane, "\r\nExported " + std::string(kExported) + " to " + game + "\r\n");
    EXPECT_TRUE(readBytes(bin) == binOfTheDisc);

    writeBytes(folder.file("Track-02.iso"), patterned(trackSize(kRow, 1) - 2048, 2));
    fakeWindow.pane.clear();
    target.device = 0;
    EXPECT_EQ(exportScannedSet(nullptr, target), 1u);
    EXPECT_EQ(fakeWindow.pane, "\r\nError:\tThe files are not at their title's sizes: Browse and Repair the set before "
                               "exporting it. Nothing was written.\r\n");
    EXPECT_FALSE(std::filesystem::exists(out.path() + "window/" + kExported + " (Track 1).bin"));
    appState.scanned = OpenedSet{};
}

// A folder of set folders: the window says it is a library and checks each
// set; Export for... exports each set that fits its title and is at its
// sizes, with the record of the exports at the folder's top, and says what
// became of each; again, it writes nothing. Repair then repairs the set
// that needs it.
TEST(ExportCommand, ALibraryIsCheckedExportedAndRepairedSetBySet) {
    appState = AppState{};
    resetFakeWindow();
    fakeSettings.clear();
    TemporaryFolder root, out;
    for (const char* name : {"good", "other", "short"}) std::filesystem::create_directory(root.file(name));
    writeTitleSet(root.file("good") + kPathSeparator, kRow);
    writeTitleSet(root.file("short") + kPathSeparator, kRow, {-2352 * 10});
    writeSizedFile(root.file("other") + kPathSeparator + "Bikini.iso", 9205760 - 2048);

    appState.waveResizeLimitBytes = 3 * 176400;  // the settings' default
    auto checkedLine = [&](const char* set, const char* title, const std::string& result) {
        return "Set:\t" + root.path() + set + kPathSeparator + "\r\nTitle:\t" + title + "\r\nResult:\t" + result +
               "\r\n\r\n";
    };
    fakeWindow.chosenPath = root.path();
    scanTrackFolder(nullptr);
    EXPECT_EQ(fakeWindow.pane, "Working Folder:\t" + root.path() +
                                   "\r\n\r\nThis folder holds no track files itself, but 3 folder(s) of sets under "
                                   "it. Export for... exports each set that fits its title, at its sizes, into one "
                                   "folder for a device, and says what became of each; a set exported there before "
                                   "is not written again. Verify, in the window's system menu, verifies each set "
                                   "against redump's checksums.\r\n\r\n" +
                                   checkedLine("good", kName, "At its sizes: every track is its title's.") +
                                   checkedLine("other", "-", "No title fits it.") +
                                   checkedLine("short", kName, "Needs a repair: its files are not at their sizes.") +
                                   "3 set(s): 1 at their sizes, 1 to repair, 0 that a repair cannot help, 1 without "
                                   "a title.\r\n");
    EXPECT_TRUE(buttonEnabled(Button::kExport));
    EXPECT_TRUE(buttonEnabled(Button::kRepair));

    ExportTarget target{1, {}};  // mister: a folder for each game
    std::strcpy(target.folder, (out.path() + "device").c_str());
    std::string device = out.path() + "device" + kPathSeparator;
    auto setLine = [&](const char* set, const char* title, const std::string& result) {
        return "Set:\t" + root.path() + set + kPathSeparator + "\r\nTitle:\t" + title + "\r\nResult:\t" + result +
               "\r\n\r\n";
    };
    std::string heading = "\r\nLibrary:\t" + root.path() + "\r\nDevice:\t\tmister\r\nExport Folder:\t" + device + "\r\n\r\n";
    std::string leftAlone = setLine("other", "-", "Left as it was: no title fits it.") +
                            setLine("short", kName,
                                    "Left as it was: its files are not at their sizes. Drop its folder on the "
                                    "window to repair it.");
    fakeWindow.pane.clear();
    EXPECT_EQ(exportScannedSet(nullptr, target), 0u);
    EXPECT_EQ(fakeWindow.pane, heading +
                                   setLine("good", kName,
                                           "Exported to " + device + kExported + kPathSeparator) +
                                   leftAlone + "3 set(s): 1 exported, 0 exported before, 2 left as they were, 0 failed.\r\n");
    EXPECT_EQ(readBytes(device + kExported + kPathSeparator + kExported + ".cue").substr(0, 60),
              "FILE \"Bomberman '94 (Japan) (Sample) (Track 1).bin\" BINARY\r\n");
    EXPECT_TRUE(fileExists(device + "trackmend-exports.tsv"));

    fakeWindow.pane.clear();
    EXPECT_EQ(exportScannedSet(nullptr, target), 0u);
    EXPECT_EQ(fakeWindow.pane, heading +
                                   setLine("good", kName, "Exported before: its files there are as they were written.") +
                                   leftAlone + "3 set(s): 0 exported, 1 exported before, 2 left as they were, 0 failed.\r\n");

    // A file another program reads is one the window cannot open, which
    // leaves its set as it is; another run writing into the folder leaves
    // the whole export, said at once, never waited for.
    {
        HeldFile held(root.file("good") + kPathSeparator + "Track-01.wav", Holding::kReading);
        ASSERT_TRUE(held.held());
        fakeWindow.pane.clear();
        EXPECT_EQ(exportScannedSet(nullptr, target), 0u);
        EXPECT_EQ(fakeWindow.pane, heading +
                                       setLine("good", kName,
                                               "Left as it was: another program holds one of its files; try again "
                                               "once that program has let it go.") +
                                       leftAlone + "3 set(s): 0 exported, 0 exported before, 3 left as they were, 0 "
                                       "failed.\r\n");
    }
    {
        FolderLock other(kNativeSystemCalls);
        ASSERT_TRUE(other.take(device.c_str(), false));
        fakeWindow.pane.clear();
        EXPECT_EQ(exportScannedSet(nullptr, target), 1u);
        EXPECT_EQ(fakeWindow.pane, heading + "Error:\tAnother run is writing into '" + device +
                                       "': nothing was written. Export again once that run has ended.\r\n");
    }

    // Repair takes the library too: each set that needs it, within the limit.
    fakeWindow.pane.clear();
    uint32_t limit = 0;
    ASSERT_TRUE(chooseRepairLimit(nullptr, &limit));
    EXPECT_EQ(repairScannedSet(nullptr, limit), 0u);
    EXPECT_EQ(fakeWindow.pane.substr(0, 2), "\r\n");
    EXPECT_NE(fakeWindow.pane.find(checkedLine("short", kName, "Repaired: every track is at its size, and the sheet is "
                                                               "written.")),
              std::string::npos)
        << fakeWindow.pane;
    EXPECT_EQ(sizeOf(root.file("short") + kPathSeparator + "Track-01.wav"), trackSize(kRow, 0));
    std::string summary = "3 set(s): 1 repaired, 1 at their sizes already, 0 failed, 1 left as they were.\r\n";
    ASSERT_GE(fakeWindow.pane.size(), summary.size());
    EXPECT_EQ(fakeWindow.pane.substr(fakeWindow.pane.size() - summary.size()), summary);
    appState = AppState{};
}

// The folder typed in the Export dialog is looked at before the dialog
// closes: one the export could not write into is said why and not taken,
// and the settings keep only a folder that was.
TEST(ExportCommand, AFolderTheExportCannotWriteIntoKeepsTheDialogOpenWithWhy) {
    appState = AppState{};
    resetFakeWindow();
    fakeSettings.clear();
    TemporaryFolder folder, out;
    writeTitleSet(folder, kRow);
    appState.selectedTitle = kRow;
    fakeWindow.chosenPath = folder.file("Track-01.wav");
    ASSERT_EQ(scanTrackFolder(nullptr), SetStatus::kExact) << fakeWindow.pane;
    std::string track = folder.file("Track-01.wav");
    struct Case {
        std::string typed;
        std::string why;
    } cases[] = {
        {"", "Type or choose the folder to export into."},
        {"Export", "'Export' is no whole path. Type the folder's path from its drive, such as C:\\Exports, or "
                   "choose it with Browse."},
        {track, "'" + track + "' is a file, not a folder. Type or choose a folder to export into."},
        {track + kPathSeparator + "Export", "'" + track + "' is a file, not a folder. Type or choose a folder to "
                                                          "export into."},
    };
    fakeWindow.exportDevice = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fakeWindow.exportFolders = {c.typed};
        ExportTarget target{};
        EXPECT_FALSE(chooseExportTarget(nullptr, &target));
        EXPECT_EQ(fakeWindow.exportFolderReasons, std::vector<std::string>{c.why});
        EXPECT_EQ(fakeSettings.count("ExportFolder"), 0u);
    }
    // A folder nothing can be made in, as the system says; then one that
    // will do is taken, made only by the export.
    std::string denied = out.path() + "denied";
    {
        WindowFakeSystem system;
        system.fake.failAt(Call::kMakeFolder, 1, EACCES);
        fakeWindow.exportFolders = {denied, out.path() + "mine"};
        ExportTarget target{};
        ASSERT_TRUE(chooseExportTarget(nullptr, &target));
        EXPECT_EQ(fakeWindow.exportFolderReasons,
                  std::vector<std::string>{"This program may not write into '" + out.path() +
                                           "'. Type or choose another folder. The system says: " +
                                           errorReason(EACCES)});
        EXPECT_STREQ(target.folder, (out.path() + "mine").c_str());
    }
    EXPECT_FALSE(std::filesystem::exists(denied));
    EXPECT_FALSE(std::filesystem::exists(out.path() + "mine"));
    EXPECT_TRUE(std::filesystem::is_empty(out.path())) << "the check left something behind";
    EXPECT_EQ(fakeSettings["ExportFolder"], out.path() + "mine");
    appState.scanned = OpenedSet{};
}

// The folder proposed for the next set: one chosen inside the set it was
// chosen for is proposed inside the next one, any other as it was chosen.
TEST(ExportCommand, TheNextSetIsProposedTheFolderAsItWasChosen) {
    appState = AppState{};
    resetFakeWindow();
    fakeSettings.clear();
    TemporaryFolder first, second, out;
    writeTitleSet(first, kRow);
    writeTitleSet(second, kRow);
    appState.selectedTitle = kRow;
    fakeWindow.exportDevice = 0;
    auto proposalFor = [](const TemporaryFolder& set, const std::vector<std::string>& typed) {
        fakeWindow.chosenPath = set.file("Track-01.wav");
        EXPECT_EQ(scanTrackFolder(nullptr), SetStatus::kExact);
        fakeWindow.exportFolders = typed;
        ExportTarget target{};
        EXPECT_TRUE(chooseExportTarget(nullptr, &target));
        return fakeWindow.proposedExportFolder;
    };
    EXPECT_EQ(proposalFor(first, {}), first.path() + "Export");
    EXPECT_EQ(proposalFor(second, {second.path() + "For the Duo"}), second.path() + "Export");
    EXPECT_EQ(proposalFor(first, {out.path() + "PCE"}), first.path() + "For the Duo");
    EXPECT_EQ(proposalFor(second, {}), out.path() + "PCE");
    appState.scanned = OpenedSet{};
}
