// What an export for one device tells and names before it writes: ares takes
// a disc's region from its path, and the Pocket's users report titles that do
// not boot. The export is stopped at its first file (the fault layer refuses
// it), so that its path shows the name the files take.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "decode/compressed_tracks.h"
#include "catalogue/device_layouts.h"
#include "platform/text.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/held_file.h"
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
                          "ares take this game from Japan for one of the USA: export it into another folder.\r\n"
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

// An export reads the set's files as they are when it writes: one another
// program holds is said so and leaves the set busy, one that shrinks while
// it is read changed (never "Cannot open"), and nothing is written.
TEST(DeviceExport, ATrackHeldOrShrunkWhileReadIsSaidForWhatItIs) {
    constexpr int kRow = 77;  // Deden no Den (J): its data track is compared with redump's dump first
    TemporaryFolder folder, out;
    writeTitleSet(folder, kRow);
    TestRun scan;
    SetListing set = listTrackFiles(scan, folder.path().c_str(), compressedTracks());
    std::vector<RedumpEntry> entries = builtInRedumpEntries(kRow);
    auto exportWith = [&](const SystemCalls& system) {
        TestRun run(system, Controls::kCommandLine);
        DeviceExportOutcome outcome = exportForDevice(
            run, DeviceExportRequest{set, kRow, *deviceLayoutNamed("redump"), out.path(), entries,
                                     ExistingFiles::kKept, ToolOutput::kKeptForErrors});
        return Stopped{outcome.refusal, run.text()};
    };
    const std::string kHeldText = "Error:\tAnother program holds '%s', so it cannot be read now; export the set "
                                  "again once that program has let it go.\r\n";
    for (const char* name : {"Track-02.iso", "Track-01.wav"}) {
        SCOPED_TRACE(name);
        HeldFile held(folder.file(name), Holding::kAlone);
        ASSERT_TRUE(held.held());
        Stopped busy = exportWith(kNativeSystemCalls);
        EXPECT_EQ(busy.refusal, ExportRefusal::kBusy);
        std::string said = kHeldText;
        said.replace(said.find("%s"), 2, name);
        EXPECT_EQ(busy.text.substr(0, said.size()), said);
        EXPECT_TRUE(std::filesystem::is_empty(out.path()));
    }
#ifndef _WIN32
    // Cut to half as the export first reads it (the comparison with the
    // dump), or as it writes it (on Windows no other program may write a
    // file while it is read).
    for (bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "while written" : "while compared");
        writeTitleSet(folder, kRow);
        FakeSystem fake;
        std::string iso = folder.file("Track-02.iso");
        fake.beforeCall = [&](Call call, int number) {
            bool now = writing ? call == Call::kReadFile && fake.count(Call::kCreateOrReplace) == 1
                               : call == Call::kReadFile && number == 1;
            if (now && std::filesystem::file_size(iso) == trackSize(kRow, 1)) {
                std::filesystem::resize_file(iso, trackSize(kRow, 1) / 2);
            }
        };
        Stopped changed = exportWith(fake.calls());
        EXPECT_EQ(changed.refusal, ExportRefusal::kFailed);
        EXPECT_EQ(changed.text.substr(0, changed.text.find("\r\n") + 2),
                  "Error:\t'Track-02.iso' changed while it was read: it ends before its track's size now.\r\n");
        EXPECT_TRUE(std::filesystem::is_empty(out.path()));
    }
#endif
}

// No two runs write into one folder at once: a run that is not to wait
// (the window's) leaves it and says which folder another run holds; one that
// waits says so, and exports once the other has ended.
TEST(DeviceExport, AFolderAnotherRunWritesIntoIsWaitedForOrLeft) {
    TemporaryFolder folder, out;
    writeTitleSet(folder, kJapan);
    TestRun scan;
    SetListing set = listTrackFiles(scan, folder.path().c_str(), compressedTracks());
    std::vector<RedumpEntry> entries = builtInRedumpEntries(kJapan);
    // The other run's lock, taken and let go on a thread of its own (on
    // Windows a lock is its thread's).
    std::promise<bool> held;
    std::promise<void> letGo;
    std::thread other([&out, &held, going = letGo.get_future()] {
        FolderLock lock(kNativeSystemCalls);
        held.set_value(bool(lock.take(out.path().c_str(), false)));
        going.wait();
    });
    ASSERT_TRUE(held.get_future().get());
    DeviceExportRequest request{set, kJapan, *deviceLayoutNamed("redump"), out.path(), entries,
                                ExistingFiles::kKept, ToolOutput::kKeptForErrors};
    request.folderLock = FolderLocking::kNotWaited;
    TestRun left;
    EXPECT_EQ(exportForDevice(left, request).refusal, ExportRefusal::kBusy);
    EXPECT_EQ(left.text(), "Error:\tAnother run is writing into '" + out.path() +
                               "': nothing was written. Export again once that run has ended.\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));

    request.folderLock = FolderLocking::kWaited;
    std::thread ending([&letGo] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        letGo.set_value();
    });
    TestRun waited(kNativeSystemCalls, Controls::kCommandLine);
    EXPECT_EQ(exportForDevice(waited, request).refusal, ExportRefusal::kNone);
    ending.join();
    other.join();
    EXPECT_EQ(waited.text().substr(0, waited.text().find("\r\n") + 2),
              "Waiting:\tAnother run is writing into '" + out.path() + "'; this one goes on when it has ended.\r\n");
    EXPECT_TRUE(fileExists(out.file("A.III. - A Ressha de Ikou III (Japan).cue")));
}
