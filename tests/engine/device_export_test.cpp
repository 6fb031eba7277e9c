// What an export for one device tells and names before it writes: ares takes
// a disc's region from its path, and the Pocket's users report titles that do
// not boot. The export is stopped at its first file (the fault layer refuses
// it), so that its path shows the name the files take.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "decode/compressed_tracks.h"
#include "catalogue/device_layouts.h"
#include "platform/text.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "verify/redump_entry.h"
#include "work/device_export.h"

namespace {

constexpr int kUsaWithoutDump = 1;  // 3 in 1 DUO Demo CD (U): redump's data names no dump of it
constexpr int kJapan = 4;           // A. III (J)
constexpr int kImplode = 173;       // reported not to boot on the Pocket

struct Stopped {
    ExportRefusal refusal;
    std::string text;
};

// The export of row's set for device into out, its first file refused.
Stopped exportStopped(int row, const char* device, const std::string& out) {
    TemporaryFolder folder;
    writeTitleSet(folder, row);
    TestRun scan;
    SetListing set = listTrackFiles(scan, folder.path().c_str(), compressedTracks());
    FakeSystem fake;
    fake.failAt(Call::kCreateOrReplace, 1, accessDeniedCode());
    TestRun run(fake.calls(), Controls::kCommandLine);
    std::vector<RedumpEntry> entries = builtInRedumpEntries(row);
    DeviceExportOutcome outcome = exportForDevice(
        run, DeviceExportRequest{set, row, *deviceLayoutNamed(device), out, entries, ExistingFiles::kKept,
                                 ToolOutput::kKeptForErrors});
    return Stopped{outcome.refusal, run.text()};
}

}  // namespace

TEST(DeviceExport, AresFindsAUsGamesRegionInItsNameAndNoJapaneseGamesInItsPath) {
    TemporaryFolder out;
    Stopped usa = exportStopped(kUsaWithoutDump, "ares", out.path());
    EXPECT_EQ(usa.refusal, ExportRefusal::kFailed);
    EXPECT_EQ(usa.text, "Error:\tCannot create '" + out.path() + "3 in 1 DUO Demo CD (U) (USA) (Track 01).bin' : " +
                            systemText(accessDeniedCode()));
    // The mark in any letter case, anywhere in the path.
    std::string games = out.path() + "Games (usa)" + kPathSeparator;
    Stopped japan = exportStopped(kJapan, "ares", games);
    EXPECT_EQ(japan.refusal, ExportRefusal::kDeviceCannotRead);
    EXPECT_EQ(japan.text, "Error:\t'" + games + "A.III. - A Ressha de Ikou III (Japan)' holds \"(USA)\", which makes "
                          "ares take this game from Japan for one of the USA: export it\r\n\tinto another folder.\r\n"
                          "Error:\tNothing was written.\r\n");
    EXPECT_FALSE(std::filesystem::exists(games));
    // Other devices take no region from the path.
    EXPECT_EQ(exportStopped(kJapan, "geargrafx", games).refusal, ExportRefusal::kFailed);
}

TEST(DeviceExport, ThePocketsExportSaysWhichTitlesItsUsersReportNotToBoot) {
    TemporaryFolder out;
    const std::string kNote =
        "Note:\tThis title is reported not to boot with the Pocket's core 0.2.3; it is exported all the same.\r\n";
    EXPECT_EQ(exportStopped(kImplode, "pocket", out.path()).text.substr(0, kNote.size()), kNote);
    EXPECT_EQ(exportStopped(kImplode, "mister", out.path()).text.find("Note:"), std::string::npos);
    EXPECT_EQ(exportStopped(kJapan, "pocket", out.path()).text.find("Note:"), std::string::npos);
}
