// The window's Verify, of a set and of a library opened from a command:
// each track's result and the verdict in the pane, against the built-in
// data or a DAT. The DAT's checksums are taken of the set's own export in
// redump's layout (zlib's CRC-32 and the system's SHA-1), as the engine's
// verify tests take them; that layout is redump's is proven elsewhere.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/redump_table.h"
#include "decode/compressed_tracks.h"
#include "disc/disc_layout.h"
#include "export/bin_export.h"
#include "platform/sha1.h"
#include "platform/text.h"
#include "scan/track_scan.h"
#include "shell/window_commands.h"
#include "support/fake_settings.h"
#include "support/fake_window.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"

namespace {

// "Deden no Den (J)": an audio track, then a data track; the built-in data
// names its disc, and holds its data track's checksums alone.
constexpr int kRow = 77;

std::string patterned(uint64_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (uint64_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed * 13 + i / 2352) % 251 + 1);
    return bytes;
}

// The title's set in folder with bytes of its own.
void writeSet(const std::string& folder) {
    writeTitleSet(folder, kRow);
    writeBytes(folder + "Track-01.wav", readPrefix(folder + "Track-01.wav", 44) + patterned(trackSize(kRow, 0) - 44, 1));
    writeBytes(folder + "Track-02.iso", patterned(trackSize(kRow, 1), 2));
}

std::string hex(const uint8_t* bytes, size_t count) {
    std::string text;
    char digits[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// A DAT whose one game is the disc as the set's export in redump's layout
// writes it.
std::string datOfTheSet(const std::string& folder, const std::string& name) {
    TemporaryFolder dump;
    TestRun run;
    SetListing set = listTrackFiles(run, folder.c_str(), compressedTracks());
    EXPECT_EQ(exportBinCue(run, ExportJob{set, titleLayout(kRow), dump.path().c_str(), "dump", ExistingFiles::kKept}), 0u)
        << run.text();
    std::string dat = "<?xml version=\"1.0\"?>\n<datafile>\n<header><name>test</name></header>\n<game name=\"" + name +
                      "\">\n<description>" + name + "</description>\n";
    for (int track : {1, 2}) {
        std::string bytes = readBytes(dump.file("dump (Track " + std::to_string(track) + ").bin"));
        uLong crc = crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        Sha1 sha1;
        uint8_t digest[20];
        sha1.update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        sha1.finish(digest);
        char crcText[9];
        std::snprintf(crcText, sizeof crcText, "%08lx", crc);
        dat += "<rom name=\"" + name + " (Track " + std::to_string(track) + ").bin\" size=\"" +
               std::to_string(bytes.size()) + "\" crc=\"" + crcText + "\" sha1=\"" + hex(digest, 20) + "\"/>\n";
    }
    return dat + "</game>\n</datafile>\n";
}

class VerifyCommand : public ::testing::Test {
protected:
    void SetUp() override {
        appState = AppState{};
        appState.waveResizeLimitBytes = 529200;
        resetFakeWindow();
        fakeSettings.clear();
    }
    void TearDown() override { appState = AppState{}; }

    const std::string name = redumpNameOf(*redumpDiscsOf(kRow).begin());
    TemporaryFolder folder;
};

}  // namespace

// A set at its sizes: Verify is on, and tells each track and the verdict
// under the scan's report, against the built-in data (neither of the made
// tracks is redump's) or a DAT (every track matches); a DAT that cannot be read is
// said so.
TEST_F(VerifyCommand, ASetIsVerifiedTrackByTrackAgainstTheBuiltInDataOrADat) {
    writeSet(folder.path());
    appState.selectedTitle = kRow;
    fakeWindow.chosenPath = folder.file("Track-02.iso");
    ASSERT_EQ(scanTrackFolder(nullptr), SetStatus::kExact) << fakeWindow.pane;
    EXPECT_TRUE(buttonEnabled(Button::kVerify));
    std::string report = fakeWindow.pane;
    std::string heading = "\r\nWorking Folder:\t" + folder.path() + "\r\nGame Title:\tDeden no Den (J)\r\nVerified Against:\t";
    EXPECT_EQ(verifyScannedSet(nullptr, ""), 0u);
    EXPECT_EQ(fakeWindow.pane, report + heading +
                                   "the data built into Trackmend\r\n\r\nTrack 01:\tdoes not match any redump dump of "
                                   "this title at any offset within 3,000 samples\r\nTrack 02:\tdoes not match any "
                                   "redump dump of this title\r\n\r\nVerdict:\tBad: no redump dump matches tracks 01, "
                                   "02; 0 of 2 tracks match redump.\r\n");

    TemporaryFolder dats;
    writeBytes(dats.file("set.dat"), datOfTheSet(folder.path(), name));
    fakeWindow.pane.clear();
    EXPECT_EQ(verifyScannedSet(nullptr, dats.file("set.dat")), 0u);
    EXPECT_EQ(fakeWindow.pane, heading + dats.file("set.dat") + "\r\n\r\nTrack 01:\tmatches redump " + name +
                                   " at +0 samples\r\nTrack 02:\tmatches redump " + name +
                                   " (a pregap of 224 sectors, Mode 1)\r\n\r\nVerdict:\tGood: every track matches "
                                   "redump.\r\n");

    fakeWindow.pane.clear();
    EXPECT_EQ(verifyScannedSet(nullptr, dats.path()), 1u);
    EXPECT_EQ(fakeWindow.pane, "\r\nError: '" + dats.path() + "' cannot be used as redump's DAT: it is no regular "
                                                              "file.\r\n");
    // Choosing another title turns Verify off with Repair and Export.
    fakeWindow.selectedIndex = 26;
    fakeWindow.answerYes = true;
    showTitleSpecification(nullptr);
    EXPECT_FALSE(buttonEnabled(Button::kVerify));
}

// A library opened with "Open a folder" instead of a drop: Verify goes
// through its sets one by one, "set N of M" on the way, each set's verdict
// as it is done, then the summary.
TEST_F(VerifyCommand, ALibraryOpenedFromTheMenuIsVerifiedSetBySet) {
    std::filesystem::create_directory(folder.file("good"));
    std::filesystem::create_directory(folder.file("short"));
    writeSet(folder.file("good") + kPathSeparator);
    writeTitleSet(folder.file("short") + kPathSeparator, kRow, {-2352 * 10});
    TemporaryFolder dats;
    writeBytes(dats.file("set.dat"), datOfTheSet(folder.file("good") + kPathSeparator, name));

    fakeSettings["LastPath"] = folder.file("good") + kPathSeparator;
    fakeWindow.chosenFolder = folder.path();
    char chosen[kMaxPath];
    FileChoice choice = chooseSetOrLibraryFolder(nullptr, chosen);
    EXPECT_EQ(fakeWindow.dialogFolder, folder.file("good") + kPathSeparator) << "the picker opens at the last set";
    EXPECT_EQ(scanChosenFile(nullptr, choice, chosen), std::nullopt);
    EXPECT_EQ(fakeWindow.pane.find("Working Folder:\t" + folder.path() +
                                   "\r\n\r\nThis folder holds no track files itself, but 2 folder(s) of sets under it."),
              0u)
        << fakeWindow.pane;
    EXPECT_TRUE(buttonEnabled(Button::kVerify));

    struct Sets : Progress {
        std::vector<std::string> seen;
        void advance(const ProgressStep& step) override {
            if (step.work == Work::kLibrary) seen.push_back(std::to_string(step.track) + " of " + std::to_string(step.tracks));
        }
    } progress;
    fakeWindow.pane.clear();
    EXPECT_EQ(verifyScannedSet(nullptr, dats.file("set.dat"), WorkWatch{&progress}), 0u);
    EXPECT_EQ(fakeWindow.pane, "\r\nLibrary:\t" + folder.path() + "\r\nVerified Against:\t" + dats.file("set.dat") +
                                   "\r\n\r\nSet:\t" + folder.file("good") + kPathSeparator +
                                   "\r\nTitle:\tDeden no Den (J)\r\nResult:\tGood: every track matches redump.\r\n\r\n"
                                   "Set:\t" + folder.file("short") + kPathSeparator +
                                   "\r\nTitle:\tDeden no Den (J)\r\nResult:\tLeft as it was: its files are not at their "
                                   "sizes. Drop its folder on the window to repair it.\r\n\r\n"
                                   "2 set(s): 1 good, 0 partial, 0 lossy, 0 bad, 0 without redump data, 1 not "
                                   "verified.\r\n");
    EXPECT_NE(std::find(progress.seen.begin(), progress.seen.end(), "2 of 2"), progress.seen.end());
    EXPECT_EQ(progress.seen.front(), "1 of 2");
}
