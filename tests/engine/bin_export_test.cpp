// The BIN/CUE export writes new files only: an export stopped at any system
// call, then run again as the user would (without leave to replace files),
// must end with the same bytes as an export that was never stopped, and no
// draft left behind; files of that name that were there before are never
// replaced unless asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "disc/disc_layout.h"
#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "export/bin_export.h"
#include "disc/cd_sector.h"
#include "export/chd_export.h"
#include "catalogue/device_layouts.h"
#include "platform/text.h"
#include "decode/compressed_tracks.h"
#include "scan/size_comparison.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/power_sweep.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"

namespace {

constexpr int kRow = 33;  // "Bomberman '94 Taikenban (J)": an audio track, then a data track
const char kName[] = "Bomberman '94 Taikenban (J)";
// At the least: each of the three files created, written, flushed, closed
// and renamed, and the two tracks opened and read.
constexpr int kLeastExportCalls = 3 * 5 + 2 * 2;

std::string patterned(uint64_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (uint64_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed * 13 + i / 2352) % 251 + 1);
    return bytes;
}

class BinExport : public ::testing::Test {
protected:
    void SetUp() override {
        writeTitleSet(folder, kRow);
        std::string audio = readPrefix(folder.file("Track-01.wav"), 44) + patterned(trackSize(kRow, 0) - 44, 1);
        writeBytes(folder.file("Track-01.wav"), audio);
        writeBytes(folder.file("Track-02.iso"), patterned(trackSize(kRow, 1), 2));
        std::filesystem::create_directory(out.path() + "reference");
        scan();
        TestRun run;
        ASSERT_EQ(exportTo(run, out.path() + "reference/", ExistingFiles::kKept), 0u) << run.text();
        for (const std::string& name : names()) reference.push_back(readBytes(out.path() + "reference/" + name));
    }

    ExportJob job(const char* folder, ExistingFiles existing) {
        return ExportJob{set, layout, folder, kName, existing, files};
    }

    // From here on the export writes one BIN for the disc; the reference is
    // its own export of that layout.
    void useOneBin() {
        files = BinFiles::kOneForTheDisc;
        std::string folder = out.path() + "reference-one/";
        std::filesystem::create_directory(folder);
        TestRun run;
        ASSERT_EQ(exportTo(run, folder, ExistingFiles::kKept), 0u) << run.text();
        reference.clear();
        for (const std::string& name : names()) reference.push_back(readBytes(folder + name));
    }

    uint32_t exportTo(const TestRun& run, const std::string& folder, ExistingFiles existing) {
        return exportBinCue(run, job(folder.c_str(), existing));
    }

    void scan() {
        TestRun run;
        set = listTrackFiles(run, folder.path().c_str(), compressedTracks());
        ASSERT_EQ(compareWithTitle(set, kRow), ScanOutcome::kSizesMatch) << run.text();
    }

    std::vector<std::string> names() const {
        if (files == BinFiles::kOneForTheDisc) return {std::string(kName) + ".bin", std::string(kName) + ".cue"};
        return {std::string(kName) + " (Track 1).bin", std::string(kName) + " (Track 2).bin",
                std::string(kName) + ".cue"};
    }

    std::string target() const { return out.path() + "export/"; }

    void sweep(void (FakeSystem::*arm)(int, uint32_t), const char* what);

    void expectExported() {
        for (size_t i = 0; i < names().size(); ++i) {
            EXPECT_TRUE(readBytes(target() + names()[i]) == reference[i]) << names()[i] << " differs";
        }
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(target())) {
            std::string kind = entry.path().extension().string();
            EXPECT_TRUE(kind == ".bin" || kind == ".cue") << entry.path() << " is left behind";
            ++files;
        }
        EXPECT_EQ(files, names().size());
    }

    TemporaryFolder folder, out;
    SetListing set;
    DiscLayout layout = titleLayout(kRow);
    std::vector<std::string> reference;
    BinFiles files = BinFiles::kOnePerTrack;
};

}  // namespace

TEST_F(BinExport, TheSheetNamesEveryTrackWithItsPregapInside) {
    EXPECT_EQ(reference[2],
              "FILE \"Bomberman '94 Taikenban (J) (Track 1).bin\" BINARY\r\n  TRACK 01 AUDIO\r\n"
              "    INDEX 01 00:00:00\r\n"
              "FILE \"Bomberman '94 Taikenban (J) (Track 2).bin\" BINARY\r\n  TRACK 02 MODE1/2352\r\n"
              "    INDEX 00 00:00:00\r\n    INDEX 01 00:03:00\r\n");
    EXPECT_EQ(reference[0], patterned(trackSize(kRow, 0) - 44, 1));
    EXPECT_EQ(reference[1].size(), (225 + trackSize(kRow, 1) / 2048) * 2352ull);
}

// Runs the export once for every call N of it, arming the fake with arm(N),
// then, if it failed, again with the real calls, and checks the end state. An
// export that ended well is finished: a second run would rightly refuse to
// replace its files.
void BinExport::sweep(void (FakeSystem::*arm)(int, uint32_t), const char* what) {
    int calls = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(what) + " at call " + std::to_string(n));
        std::filesystem::remove_all(target());
        std::filesystem::create_directory(target());
        scan();
        uint32_t failures;
        {
            FakeSystem system;
            (system.*arm)(n, diskFullCode());
            TestRun run(system.calls());
            failures = exportTo(run, target(), ExistingFiles::kKept);
            calls = system.allCalls;
        }
        if (failures > 0) {
            TestRun run;
            EXPECT_EQ(exportTo(run, target(), ExistingFiles::kKept), 0u) << run.text();
        }
        expectExported();
        if (HasFailure() || n > calls) break;
    }
    // The last run met no fault: an export that went past the seam would
    // have been swept without one.
    EXPECT_GE(calls, kLeastExportCalls);
}

// Every later call fails too, as if the process had died at call N.
TEST_F(BinExport, AnExportStoppedAtAnyCallIsFinishedByTheNextRun) { sweep(&FakeSystem::stopFrom, "stopped"); }

// One failing call anywhere; the next run ends the work.
TEST_F(BinExport, AnExportWithOneFailingCallIsFinishedByTheNextRun) { sweep(&FakeSystem::failOnly, "failed"); }

// One BIN for the disc: the tracks' files one after another, the sheet giving
// each track's INDEX 00 and 01 in it; the same sweeps hold.
TEST_F(BinExport, OneBinForTheDiscHoldsEveryTrackAndSurvivesEveryStop) {
    std::string perTrack = reference[0] + reference[1];
    useOneBin();
    EXPECT_EQ(reference[1],
              "FILE \"Bomberman '94 Taikenban (J).bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
              "  TRACK 02 MODE1/2352\r\n    INDEX 00 00:40:09\r\n    INDEX 01 00:43:09\r\n");
    EXPECT_TRUE(reference[0] == perTrack) << "the BIN is not the tracks' files one after another";
    sweep(&FakeSystem::stopFrom, "stopped");
    sweep(&FakeSystem::failOnly, "failed");
}

#ifndef _WIN32
// A loss of power at any moment of an export, in either BIN layout, the disk
// as the system's promises leave it (support/disk_model.h): no file stands
// under its name with bytes that never reached the disk, and the next run
// (without leave to replace files) ends with the bytes of an export never
// cut.
TEST_F(BinExport, ALossOfPowerAnywhereIsFinishedByTheNextRun) {
    for (BinFiles layoutFiles : {BinFiles::kOnePerTrack, BinFiles::kOneForTheDisc}) {
        if (layoutFiles == BinFiles::kOneForTheDisc) useOneBin();
        SCOPED_TRACE(names()[0]);
        PowerCutSweep sweep;
        sweep.folders = {target()};
        sweep.prepare = [&] {
            std::filesystem::remove_all(target());
            std::filesystem::create_directory(target());
        };
        sweep.run = [&](const SystemCalls& system) {
            TestRun run(system);
            exportTo(run, target(), ExistingFiles::kKept);
        };
        sweep.finish = [&](const SystemCalls& system) {
            bool whole = true;
            for (size_t i = 0; i < names().size(); ++i) whole = whole && fileExists(target() + names()[i]);
            if (!whole) {
                TestRun run(system);
                EXPECT_EQ(exportTo(run, target(), ExistingFiles::kKept), 0u) << run.text();
            }
            expectExported();
        };
        PowerCuts cuts = sweepPowerCuts(sweep);
        EXPECT_GE(cuts.calls, kLeastExportCalls);
        EXPECT_GE(cuts.disks, 4);
        EXPECT_TRUE(cuts.unwritten.empty()) << cuts.unwrittenLines();
    }
}
#endif

// Every file is on the disk before any takes its name, so a crash never
// leaves a named file short; and the BIN files are flushed together after the
// last is written, so that the disk takes one while the next is written.
TEST_F(BinExport, EveryFileIsFlushedBeforeAnyIsNamedTheBinsTogether) {
    for (BinFiles layoutFiles : {BinFiles::kOnePerTrack, BinFiles::kOneForTheDisc}) {
        if (layoutFiles == BinFiles::kOneForTheDisc) useOneBin();
        SCOPED_TRACE(names()[0]);
        std::filesystem::remove_all(target());
        std::filesystem::create_directory(target());
        std::vector<Call> calls;
        {
            FakeSystem system;
            system.beforeCall = [&calls](Call call, int) { calls.push_back(call); };
            TestRun run(system.calls());
            ASSERT_EQ(exportTo(run, target(), ExistingFiles::kKept), 0u) << run.text();
        }
        auto firstRename = std::find(calls.begin(), calls.end(), Call::kRenameReplacing);
        EXPECT_EQ(std::count(calls.begin(), firstRename, Call::kFlushFile), static_cast<long>(names().size()));
        auto firstFlush = std::find(calls.begin(), calls.end(), Call::kFlushFile);
        EXPECT_EQ(std::count(firstFlush, firstRename, Call::kWriteFile), 1)
            << "only the sheet is written after a flush";
        expectExported();
    }
}

TEST_F(BinExport, AFileOfTheSameNameIsReplacedOnlyWhenAsked) {
    std::filesystem::create_directory(target());
    std::string sheet = target() + names()[2];
    writeBytes(sheet, "mine");
    TestRun run(kNativeSystemCalls, Controls::kCommandLine);
    EXPECT_EQ(exportTo(run, target(), ExistingFiles::kKept), 1u);
    ASSERT_EQ(run.kinds(), std::vector<EventKind>{kindOf<event::ExistsAlready>});
    EXPECT_EQ(run.first<event::ExistsAlready>().path, sheet);
    EXPECT_EQ(run.text(), "Error:\t'" + sheet + "' exists already; nothing was written (--force replaces it).\r\n");
    EXPECT_EQ(readBytes(sheet), "mine");
    EXPECT_FALSE(fileExists(target() + names()[0]));
    TestRun again;
    EXPECT_EQ(exportTo(again, target(), ExistingFiles::kReplaced), 0u) << again.text();
    expectExported();
}

// A folder that takes no new folder (read-only, say) is named with the
// system's reason, and nothing is written.
TEST_F(BinExport, AChdExportThatCannotMakeItsWorkFolderSaysWhy) {
    std::filesystem::create_directory(target());
    FakeSystem system;
    system.failAt(Call::kMakeFolder, 1, accessDeniedCode());
    TestRun run(system.calls());
    EXPECT_EQ(exportChd(run, job(target().c_str(), ExistingFiles::kKept), ToolOutput::kKeptForErrors), 1u);
    EXPECT_EQ(system.count(Call::kRunProgram), 0);
    ASSERT_EQ(run.kinds(), std::vector<EventKind>{kindOf<event::CannotMakeWorkFolder>});
    EXPECT_EQ(run.first<event::CannotMakeWorkFolder>().errorCode, accessDeniedCode());
    EXPECT_EQ(run.text(), "Error:\tCannot make a work folder in '" + target() + "'; nothing was written : " +
                              systemText(accessDeniedCode()));
    EXPECT_TRUE(std::filesystem::is_empty(target()));
}

// Progress is told, track after track, how many of its sectors are written,
// ending at all of them.
TEST_F(BinExport, ProgressHearsEachTrackToItsEnd) {
    std::filesystem::create_directory(target());
    TestRun run;
    ASSERT_EQ(exportTo(run, target(), ExistingFiles::kKept), 0u) << run.text();
    const std::vector<ProgressStep>& steps = run.steps();
    ASSERT_FALSE(steps.empty());
    uint32_t track = 1;
    uint64_t done = 0;
    for (const ProgressStep& step : steps) {
        EXPECT_EQ(step.work, Work::kExporting);
        EXPECT_EQ(step.tracks, 2u);
        if (step.track != track) {
            EXPECT_EQ(step.track, track + 1);
            track = step.track;
            done = 0;
        }
        EXPECT_GT(step.done, done);
        EXPECT_LE(step.done, step.total);
        done = step.done;
    }
    EXPECT_EQ(steps.back().track, 2u);
    EXPECT_EQ(steps.back().done, steps.back().total);
    // The data track after an audio track carries its 225-sector pregap.
    EXPECT_EQ(steps.back().total, trackSize(kRow, 1) / 2048 + 225);
}

// Every disc that redump's data maps to a title is exported with its data
// track's file at redump's size, and every track still starts where the
// title's table of contents has it: the gap the data track's file does not
// hold stays at the end of the audio track before it.
TEST(ExportLayout, MappedDiscsGetRedumpsDataTrackSizeAndKeepTheirAddresses) {
    ASSERT_GT(redumpDiscCount, 0u);
    for (uint32_t i = 0; i < redumpDiscCount; ++i) {
        const RedumpDisc& disc = redumpDiscs[i];
        SCOPED_TRACE(redumpNameOf(disc));
        DiscLayout layout = titleLayout(disc.row);
        ASSERT_EQ(layout.spans.size(), summarizeTitle(disc.row).trackCount);
        uint32_t fileStart = 0;
        for (uint32_t k = 0; k < layout.spans.size(); ++k) {
            EXPECT_EQ(fileStart + layout.pregapOf(k), trackStart(disc.row, k)) << "track " << k + 1;
            fileStart += layout.sectorsOf(k);
        }
        EXPECT_EQ(fileStart, leadOutOf(disc.row));
        // The first dump mapped to the row sets the data track's pregap.
        if (&disc == redumpDiscsOf(disc.row).begin()) {
            EXPECT_EQ(layout.fileSizeOf(disc.track - 1u), disc.size);
        }
    }
}
