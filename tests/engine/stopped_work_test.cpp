// Long work its user stops: it ends at the next track, every file whole, and
// says what it left. A repair leaves the tracks after it as they were and
// writes no sheet; a decode leaves the tracks it had not begun compressed; an
// export takes back every file and folder it made; a scan measures no more.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "catalogue/title_table.h"
#include "decode/compressed_tracks.h"
#include "catalogue/device_layouts.h"
#include "platform/text.h"
#include "scan/track_scan.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "work/device_export.h"
#include "work/set_work.h"

namespace {

constexpr int kImplode = 173;  // data track 1, audio tracks 2 to 10
constexpr int kMahjong = 52;   // "CD Mahjong Bishoujo Chuushinha (J)"

// The test's run, heard as usual, whose stop is asked once its events have
// told kind count times (or its progress has told count steps of work); at
// once for a count of 0.
class StopAfter : public Events {
public:
    StopAfter(TestRun& run, EventKind kind, int count) : run_(run), kind_(kind), left_(count), stop_(count == 0) {}
    StopAfter(TestRun& run, Work work, int count)
        : run_(run), work_(work), byProgress_(true), left_(count), stop_(count == 0) {}

    RunContext context() { return RunContext{run_.context().system, *this, &stop_}; }

    void tell(const Event& event) override {
        run_.tell(event);
        if (!byProgress_ && event.index() == kind_ && --left_ == 0) stop_ = true;
    }
    void scanned(const SetListing& set, int row) override { run_.scanned(set, row); }
    void advance(const ProgressStep& step) override {
        run_.advance(step);
        if (byProgress_ && step.work == work_ && --left_ == 0) stop_ = true;
    }

private:
    TestRun& run_;
    EventKind kind_ = kindOf<event::TrackStarted>;
    Work work_ = Work::kRepairing;
    bool byProgress_ = false;
    int left_;
    std::atomic<bool> stop_;
};

// The set's folder with the FLAC file of the test signal in the places of
// tracks slots.
void putFlacTracks(const TemporaryFolder& set, int row, const std::vector<uint32_t>& slots) {
    writeSetWithFlacTracks(set, row, slots,
                           readBytes(std::string(TRACKMEND_ENCODED) + kPathSeparator + "Track-01.flac"));
}

}  // namespace

TEST(StoppedWork, ARepairStopsAfterTheTrackItIsOnAndLeavesTheRestAsTheyWere) {
    TemporaryFolder set;
    std::vector<int64_t> delta(10, 2352);  // every track one sector long
    writeTitleSet(set, kImplode, delta);
    TestRun run;
    StopAfter stopper(run, kindOf<event::TrackStarted>, 3);
    OpenedSet opened =
        openSet(stopper.context(), SetRequest{set.path() + kPathSeparator, kImplode, 529200, SetUse::kRepair});
    SetResult result = repairOpenedSet(stopper.context(), &opened, SetOptions{SetWork::kRepair, 529200, DataCuts::kRefused});
    EXPECT_EQ(result.status, SetStatus::kNeedsRepair);
    EXPECT_TRUE(result.findings.stopped);
    EXPECT_TRUE(result.findings.changed);
    const event::RepairStopped& stopped = run.first<event::RepairStopped>();
    EXPECT_EQ(stopped.tracksDone, 3u);
    EXPECT_EQ(stopped.trackCount, 10u);
    for (uint32_t slot = 0; slot < 10; ++slot) {
        SCOPED_TRACE(slot);
        uint64_t expected = trackSize(kImplode, slot) + (slot < 3 ? 0 : 2352);
        EXPECT_EQ(sizeOf(set.file(trackFileName(slot, titleTable[kImplode].tracks[slot].isAudio != 0))), expected);
    }
    EXPECT_FALSE(run.told<event::SheetWritten>());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(set.path()), {}), 10) << "a sheet was written";
    std::string ending =
        "Stopped as asked: 3 of 10 tracks were brought to their sizes; the rest are as they were, and no "
        "sheet was written. Repair the set again to finish it.\r\n";
    ASSERT_GE(run.text().size(), ending.size());
    EXPECT_EQ(run.text().substr(run.text().size() - ending.size()), ending);
}

TEST(StoppedWork, ADecodeStopsBeforeItsNextTrackAndNothingElseChanges) {
    TemporaryFolder set;
    putFlacTracks(set, kMahjong, {9, 12, 17});
    TestRun run;
    SetListing listing = listTrackFiles(run, (set.path() + kPathSeparator).c_str(), compressedTracks());
    StopAfter stopper(run, kindOf<event::Decoded>, 1);
    // One track at a time, so that the stop comes between two.
    DecodeOutcome outcome = decodeCompressedTracks(stopper.context(), &listing, kMahjong, 3 * 176400, 1);
    EXPECT_EQ(outcome.decoded, 1u);
    EXPECT_EQ(outcome.failures, 0u);
    EXPECT_EQ(outcome.notReached, 2u);
    EXPECT_EQ(sizeOf(set.file(trackFileName(9, true))), trackSize(kMahjong, 9));
    for (uint32_t slot : {12u, 17u}) {
        std::string wave = set.file(trackFileName(slot, true));
        EXPECT_FALSE(fileExists(wave)) << wave;
        EXPECT_TRUE(fileExists(wave.substr(0, wave.size() - 4) + ".flac")) << wave;
    }
    // A repair stopped while it decodes ends there, its summary said: asked
    // at once, since tracks decoded side by side end in any order.
    TemporaryFolder again;
    putFlacTracks(again, kMahjong, {9, 12, 17});
    TestRun repair;
    SetListing listed = listTrackFiles(repair, (again.path() + kPathSeparator).c_str(), compressedTracks());
    StopAfter stopRepair(repair, kindOf<event::Decoded>, 0);
    SetResult result = repairSet(stopRepair.context(), kMahjong, &listed,
                                 SetOptions{SetWork::kRepair, 3 * 176400, DataCuts::kRefused});
    EXPECT_EQ(result.status, SetStatus::kNeedsRepair);
    EXPECT_TRUE(result.findings.stopped);
    EXPECT_FALSE(repair.told<event::RepairStarted>());
    const event::DecodingStopped& stopped = repair.first<event::DecodingStopped>();
    EXPECT_EQ(stopped.decoded, 0u);
    EXPECT_EQ(stopped.compressed, 3u);
    std::string ending = "Stopped as asked: 0 of 3 compressed tracks were decoded; the rest are as they were. "
                         "Repair the set again to finish it.\r\n";
    ASSERT_GE(repair.text().size(), ending.size());
    EXPECT_EQ(repair.text().substr(repair.text().size() - ending.size()), ending);
}

TEST(StoppedWork, AnExportStoppedBetweenTracksTakesBackAllItMade) {
    TemporaryFolder set, out;
    writeTitleSet(set, kImplode);
    TestRun run;
    SetListing listing = listTrackFiles(run, (set.path() + kPathSeparator).c_str(), compressedTracks());
    std::string into = out.file("Nested") + kPathSeparator + "Deeper";
    for (const char* device : {"mister", "mist"}) {
        SCOPED_TRACE(device);
        TestRun exported;
        StopAfter stopper(exported, Work::kExporting, 2);
        DeviceExportRequest request{listing, kImplode, *deviceLayoutNamed(device), into, {}, ExistingFiles::kKept,
                                    ToolOutput::kKeptForErrors};
        DeviceExportOutcome outcome = exportForDevice(stopper.context(), request);
        EXPECT_EQ(outcome.refusal, ExportRefusal::kFailed);
        EXPECT_TRUE(exported.told<event::ExportStopped>());
        ASSERT_TRUE(outcome.failure.has_value());
        EXPECT_TRUE(std::holds_alternative<event::ExportStopped>(*outcome.failure)) << "the export returns why it failed";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 0) << "left behind";
    }
}

TEST(StoppedWork, AScanStopsBeforeItsNextCompressedTrack) {
    TemporaryFolder set;
    putFlacTracks(set, kMahjong, {9, 12, 17});
    TestRun run;
    StopAfter stopper(run, Work::kMeasuring, 1);
    SetListing listing = listTrackFiles(stopper.context(), (set.path() + kPathSeparator).c_str(), compressedTracks());
    EXPECT_EQ(listing.error, ListingError::kStopped);
    std::size_t measured = 0;
    for (const ProgressStep& step : run.steps()) measured += step.work == Work::kMeasuring ? 1 : 0;
    EXPECT_EQ(measured, 1u);
}
