// A collection export stopped at any system call, then run again as the next
// run of export --library would (its record read anew): it ends with the
// files a run never stopped wrote, the record naming them, no draft left,
// and a third run writes nothing; each set's export on its own, or its files
// left in a batch and put in place with it. A batch marks its sets begun on
// the disk before any file takes its name, flushes the drafts before their
// renames, and ends them only once the renames are flushed too: a loss of
// power anywhere leaves what the next run finishes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "decode/compressed_tracks.h"
#include "catalogue/device_layouts.h"
#include "platform/text.h"
#include "scan/size_comparison.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/power_sweep.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "verify/redump_entry.h"
#include "work/collection_export.h"
#include "work/export_batch.h"

namespace {

constexpr int kRow = 33;       // an audio track, then a data track
constexpr int kOtherRow = 77;  // "Deden no Den (J)": the same
// The folder and files of its export, named as redump's list of 2020 names its disc.
const std::string kGame = std::string("Bomberman '94 (Japan) (Sample)") + kPathSeparator;

class CollectionExportSweep : public ::testing::Test {
protected:
    void SetUp() override {
        writeTitleSet(folder, kRow);
        TestRun run;
        set = listTrackFiles(run, folder.path().c_str(), compressedTracks());
        ASSERT_EQ(compareWithTitle(set, kRow), ScanOutcome::kSizesMatch);
        std::filesystem::create_directory(out.path() + "reference/");
        ASSERT_EQ(exportOnce(kNativeSystemCalls, out.path() + "reference/").as, CollectedAs::kExported);
        reference = filesUnder(out.path() + "reference/");
        reference.erase(ExportRecord::kFileName);
        reference.erase(ExportRecord::kCopyName);
    }

    // Batched, the set's result is the batch's once it has put it in place.
    CollectionExport exportOnce(const SystemCalls& system, const std::string& target, bool batched = false) {
        ExportRecord record;
        EXPECT_TRUE(record.load(kNativeSystemCalls, target));
        TestRun run(system);
        DeviceExportRequest request{set, kRow, *deviceLayoutNamed("mister"), target, entries, ExistingFiles::kKept,
                                    ToolOutput::kKeptForErrors};
        ExportBatch batch(&record);
        CollectionExport done = exportToCollection(run, request, &record, false, batched ? &batch : nullptr);
        EXPECT_EQ(done.awaitingPlace, batched && done.as == CollectedAs::kExported);
        if (done.awaitingPlace) {
            std::vector<ExportBatch::Placed> placed = batch.place(system, {set.folder});
            EXPECT_EQ(placed.size(), 1u);
            if (placed.size() == 1) done.as = placed[0].as;
        }
        return done;
    }

    static std::map<std::string, std::string> filesUnder(const std::string& root) {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            // Keys are paths relative to root, which must end in a separator: without it they
            // would start with one, and erasing the record by its bare name would miss.
            if (entry.is_regular_file()) files[entry.path().string().substr(root.size())] = readBytes(entry.path().string());
        }
        return files;
    }

    TemporaryFolder folder, out;
    SetListing set;
    std::vector<RedumpEntry> entries = builtInRedumpEntries(kRow);
    std::map<std::string, std::string> reference;
};

}  // namespace

TEST_F(CollectionExportSweep, AnExportStoppedAtAnyCallIsFinishedByTheNextRun) {
  for (bool batched : {false, true}) {
    std::string target = out.path() + "collection/";
    int calls = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(batched ? "batched, " : "") + "stopped at call " + std::to_string(n));
        std::filesystem::remove_all(target);
        std::filesystem::create_directory(target);
        CollectionExport first{};
        {
            FakeSystem system;
            system.stopFrom(n, diskFullCode());
            first = exportOnce(system.calls(), target, batched);
            calls = system.allCalls;
        }
        // A run stopped once its record said ended, writing the record's
        // copy, has exported the set all the same.
        bool endedOnDisk = readBytes(target + ExportRecord::kFileName).find(".cue\t") != std::string::npos;
        CollectedAs next = exportOnce(kNativeSystemCalls, target, batched).as;
        EXPECT_EQ(next, first.as == CollectedAs::kExported || endedOnDisk ? CollectedAs::kAlreadyThere
                                                                           : CollectedAs::kExported);
        EXPECT_EQ(exportOnce(kNativeSystemCalls, target, batched).as, CollectedAs::kAlreadyThere);
        std::map<std::string, std::string> files = filesUnder(target);
        std::string record = files[ExportRecord::kFileName];
        EXPECT_EQ(files[ExportRecord::kCopyName], record);
        files.erase(ExportRecord::kFileName);
        files.erase(ExportRecord::kCopyName);
        std::string names;
        for (const auto& [name, bytes] : files) names += name + " " + std::to_string(bytes.size()) + "\n";
        EXPECT_TRUE(files == reference) << "the files differ from a run never stopped:\n" << names;
        EXPECT_NE(record.find(kGame + "Bomberman '94 (Japan) (Sample).cue\t"), std::string::npos) << record;
        if (HasFailure() || n > calls) break;
    }
    EXPECT_GE(calls, 20);
  }
}

TEST_F(CollectionExportSweep, ABatchNamesNoFileBeforeItsSetIsBegunOnTheDiskNorEndsItBeforeTheFlush) {
    std::string target = out.path() + "batch/";
    std::filesystem::create_directory(target);
    std::string recordPath = target + ExportRecord::kFileName;
    std::string begun = set.folder + "\tmister\t\t";
    std::vector<std::string> seen;
    {
        FakeSystem system;
        system.beforeCall = [&](Call call, int) {
            if (call != Call::kRenameUnflushed && call != Call::kFlushWritten) return;
            std::string record = std::filesystem::exists(recordPath) ? readBytes(recordPath) : "";
            bool markedBegun = record.find(set.folder + "\tmister\t\t0\t") != std::string::npos;
            bool ended = record.find(".cue\t") != std::string::npos;
            seen.push_back(std::string(call == Call::kFlushWritten ? "flush" : "rename") +
                           (markedBegun ? " begun" : "") + (ended ? " ended" : ""));
        };
        EXPECT_EQ(exportOnce(system.calls(), target, true).as, CollectedAs::kExported);
    }
    // The drafts' flush, two BIN files, then the sheet, then the renames'
    // flush; the record on the disk says begun at each, and ended after the
    // last.
    EXPECT_EQ(seen, (std::vector<std::string>{"flush begun", "rename begun", "rename begun", "rename begun",
                                              "flush begun"}));
    std::string record = readBytes(recordPath);
    EXPECT_NE(record.find(kGame + "Bomberman '94 (Japan) (Sample).cue\t"), std::string::npos) << record;
    EXPECT_EQ(record.find(set.folder + "\tmister\t\t0\t"), std::string::npos) << record;
}

// A loss of power can take the record while it is replaced (Linux's vfat
// lost a file renamed over another): its copy then holds what it said, and
// the next run reads that instead of refusing the folder for good.
TEST_F(CollectionExportSweep, ARecordLostOrUnreadableIsReadFromItsCopy) {
    std::string target = out.path() + "copy/";
    std::filesystem::create_directory(target);
    ASSERT_EQ(exportOnce(kNativeSystemCalls, target).as, CollectedAs::kExported);
    std::string recordPath = target + ExportRecord::kFileName, copyPath = target + ExportRecord::kCopyName;
    const std::string written = readBytes(recordPath);
    ASSERT_EQ(readBytes(copyPath), written);
    struct Damage {
        const char* what;
        std::string record;  // its bytes; "-" for none
        std::string copy;
        bool readFails;  // the record's first read fails as on a damaged card
        bool loaded;
        uint32_t errorCode;
    };
    const std::string cutShort = written.substr(0, written.size() / 2);
    const std::string noRecord("\0\0\x01\x7f\xff garbage of another file\n", 30);
    const std::vector<Damage> damages = {
        {"the record missing", "-", written, false, true, 0},
        {"the record cut short", cutShort, written, false, true, 0},
        {"the record another file's bytes", noRecord, written, false, true, 0},
        {"the record unreadable", written, written, true, true, 0},
        {"the record missing, its copy no record", "-", noRecord, false, false, 0},
        {"the record unreadable, its copy missing", written, "-", true, false, diskFullCode()},
        {"the record no record, its copy missing", noRecord, "-", false, false, 0},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::filesystem::remove(recordPath);
        std::filesystem::remove(copyPath);
        if (damage.record != "-") writeBytes(recordPath, damage.record);
        if (damage.copy != "-") writeBytes(copyPath, damage.copy);
        FakeSystem system;
        if (damage.readFails) system.failAt(Call::kReadFile, 1, diskFullCode());
        ExportRecord record;
        Attempt loaded = record.load(system.calls(), target);
        EXPECT_EQ(loaded.done, damage.loaded);
        EXPECT_EQ(loaded.errorCode, damage.errorCode);
        ExportRecord::Entry entry;
        EXPECT_EQ(record.find(set.folder, "mister", &entry) && entry.ended && entry.files.size() == 3, damage.loaded);
    }
    // A run that read one writes the other again: the next loss finds a
    // copy too.
    for (const std::string& lost : {recordPath, copyPath}) {
        writeBytes(recordPath, written);
        writeBytes(copyPath, written);
        writeBytes(lost, cutShort);
        EXPECT_EQ(exportOnce(kNativeSystemCalls, target).as, CollectedAs::kAlreadyThere);
        EXPECT_EQ(readBytes(recordPath), written);
        EXPECT_EQ(readBytes(copyPath), written);
    }
}
#ifndef _WIN32
// A loss of power at any moment, the disk as the system's promises leave it
// (support/disk_model.h): a set's files placed at once, or two sets in one
// batch put in place together, as export --library settles them. The next
// run ends with the files of a run never cut and a record that names them,
// whatever the cut left.
TEST_F(CollectionExportSweep, ALossOfPowerAnywhereIsFinishedByTheNextRun) {
    TemporaryFolder other;
    writeTitleSet(other, kOtherRow);
    TestRun listed;
    SetListing otherSet = listTrackFiles(listed, other.path().c_str(), compressedTracks());
    std::vector<RedumpEntry> otherEntries = builtInRedumpEntries(kOtherRow);
    for (bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "two sets in a batch" : "each set at once");
        std::string target = out.path() + "collection/";
        // The sets exported, as one walk of a library exports them; batched,
        // both put in place by one settling, each at once alone (its calls
        // are one set's over again).
        std::vector<const SetListing*> sets = {&set};
        if (batched) sets.push_back(&otherSet);
        // What each came to, as the export first tells it.
        auto exportSets = [&](const SystemCalls& system) {
            std::vector<CollectedAs> done;
            ExportRecord record;
            if (!record.load(system, target)) return done;
            TestRun run(system);
            ExportBatch batch(&record);
            std::vector<std::string> folders;
            for (const SetListing* listing : sets) {
                bool first = listing == &set;
                DeviceExportRequest request{*listing, first ? kRow : kOtherRow, *deviceLayoutNamed("mister"), target,
                                            first ? entries : otherEntries, ExistingFiles::kKept,
                                            ToolOutput::kKeptForErrors};
                done.push_back(exportToCollection(run, request, &record, false, batched ? &batch : nullptr).as);
                folders.push_back(listing->folder);
            }
            if (batched) batch.place(system, folders);
            return done;
        };
        std::map<std::string, std::string> wanted;
        PowerCutSweep sweep;
        // The sets are only read: a change there the model does not see
        // fails the sweep.
        sweep.folders = {target};
        sweep.prepare = [&] {
            std::filesystem::remove_all(target);
            std::filesystem::create_directory(target);
        };
        sweep.run = [&](const SystemCalls& system) {
            exportSets(system);
            wanted = filesUnder(target);
        };
        sweep.finish = [&](const SystemCalls& system) {
            exportSets(system);
            EXPECT_EQ(exportSets(system), std::vector<CollectedAs>(sets.size(), CollectedAs::kAlreadyThere));
            std::map<std::string, std::string> files = filesUnder(target);
            std::string record = files[ExportRecord::kFileName];
            EXPECT_EQ(files[ExportRecord::kCopyName], record) << "the record's copy says otherwise";
            files.erase(ExportRecord::kFileName);
            files.erase(ExportRecord::kCopyName);
            std::map<std::string, std::string> expected = wanted;
            expected.erase(ExportRecord::kFileName);
            expected.erase(ExportRecord::kCopyName);
            EXPECT_TRUE(files == expected) << "the files differ from a run never cut";
            for (const SetListing* listing : sets) {
                EXPECT_NE(record.find(listing->folder + "\tmister\t"), std::string::npos) << record;
                EXPECT_EQ(record.find(listing->folder + "\tmister\t\t"), std::string::npos) << "left begun";
            }
        };
        PowerCuts cuts = sweepPowerCuts(sweep);
        EXPECT_GE(cuts.calls, batched ? 40 : 20);
        EXPECT_GE(cuts.disks, 10);
        // The drafts are on the disk before any takes its name, and a name
        // is ended in the record only once its rename is: at no cut does a
        // file stand under its name without its bytes.
        EXPECT_TRUE(cuts.unwritten.empty()) << cuts.unwrittenLines();
    }
}
#endif
