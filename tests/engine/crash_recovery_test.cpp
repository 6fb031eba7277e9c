// A repair stopped at any system call, or meeting one failure anywhere, and
// then run again: the second run must end with every file at its table size,
// consistent WAV size fields, every audio byte that was to be kept still
// there, zeros where the files grew, and the exact CUE sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "platform/text.h"
#include "decode/compressed_tracks.h"
#include "scan/size_comparison.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/power_sweep.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "support/wave_files.h"
#include "work/set_work.h"

namespace {

constexpr int kRow = 4;  // "A. III (J)": audio, data, then four audio tracks
constexpr uint64_t kWindow = 4096;

// One damaged track file as a decoder or an earlier tool left it: its length,
// and for a WAV file the two size fields. Only two windows hold audio bytes
// (after the header, and at the end of the file); the rest is sparse zeros.
struct DamagedTrack {
    uint32_t slot;
    uint64_t length;
    uint32_t riffSize;
    uint32_t dataSize;
};

uint8_t patternAt(uint32_t slot, uint64_t offset) { return static_cast<uint8_t>(1 + (offset * 7 + slot * 13) % 251); }

std::vector<DamagedTrack> damagedSet() {
    auto T = [](uint32_t slot) { return trackSize(kRow, slot); };
    uint32_t shortChunk = T(3) - 44 - 2352 * 2;  // a chunk that ends early, 300 bytes of tag behind it
    uint64_t tagged = shortChunk + 44 + 300;
    uint64_t claimed = T(5) - 5000;  // a chunk that claims 1,000 bytes more than the file holds
    return {
        {0, T(0) + 2352 * 7 + 100, uint32_t(T(0) + 2352 * 7 + 100 - 8), uint32_t(T(0) + 2352 * 7 + 100 - 44)},
        {1, T(1) - 2048 * 3, 0, 0},
        {2, T(2) - 2352 * 200, uint32_t(T(2) - 2352 * 200 - 8), uint32_t(T(2) - 2352 * 200 - 44)},
        {3, tagged, uint32_t(tagged - 8), shortChunk},
        {4, T(4), uint32_t(T(4) - 8), T(4) - 44},
        {5, claimed, uint32_t(claimed - 8), uint32_t(claimed - 44 + 1000)},
    };
}

bool isAudio(uint32_t slot) { return titleTable[kRow].tracks[slot].isAudio != 0; }

std::string fileOf(const TemporaryFolder& folder, uint32_t slot) {
    return folder.file(trackFileName(slot, isAudio(slot)));
}

bool inWindow(const DamagedTrack& track, uint64_t offset) {
    uint64_t start = isAudio(track.slot) ? 44 : 0;
    return (offset >= start && offset < start + kWindow) || (offset + kWindow >= track.length && offset < track.length);
}

void writeDamaged(const TemporaryFolder& folder, const DamagedTrack& track) {
    std::string path = fileOf(folder, track.slot);
    writeSizedFile(path, track.length);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (isAudio(track.slot)) file.write(waveHeaderBytes(WaveFields{}, track.riffSize, track.dataSize).data(), 44);
    for (uint64_t offset : {uint64_t(isAudio(track.slot) ? 44 : 0), track.length - kWindow}) {
        std::string bytes(kWindow, '\0');
        for (uint64_t i = 0; i < kWindow; ++i) bytes[i] = static_cast<char>(patternAt(track.slot, offset + i));
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(bytes.data(), kWindow);
    }
}

std::string readRange(const std::string& path, uint64_t from, uint64_t count) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(from));
    std::string bytes(count, '\0');
    file.read(&bytes[0], static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

// Audio bytes are kept up to the end of what the file held of its data
// chunk (and of the table size); everything after that is zero.
void expectRepaired(const TemporaryFolder& folder, const DamagedTrack& track) {
    SCOPED_TRACE("track " + std::to_string(track.slot + 1));
    std::string path = fileOf(folder, track.slot);
    uint64_t target = trackSize(kRow, track.slot);
    ASSERT_EQ(sizeOf(path), target);
    uint64_t kept = std::min<uint64_t>(track.length, target);
    if (isAudio(track.slot)) {
        std::string header = readPrefix(path, 44);
        EXPECT_EQ(littleEndian32At(header, 4), target - 8);
        EXPECT_EQ(littleEndian32At(header, 40), target - 44);
        EXPECT_EQ(header.substr(8, 32), waveHeaderBytes(WaveFields{}, 0, 0).substr(8, 32));
        kept = std::min<uint64_t>(kept, uint64_t(track.dataSize) + 44);
    }
    std::vector<uint64_t> starts = {isAudio(track.slot) ? 44u : 0u, track.length - kWindow, target - kWindow, kept};
    for (uint64_t start : starts) {
        std::string found = readRange(path, start, std::min<uint64_t>(kWindow, target - std::min(start, target)));
        for (size_t i = 0; i < found.size(); ++i) {
            uint64_t offset = start + i;
            uint8_t expected = offset < kept && inWindow(track, offset) ? patternAt(track.slot, offset) : 0;
            if (static_cast<uint8_t>(found[i]) != expected) {
                ADD_FAILURE() << "byte " << offset << " is " << int(uint8_t(found[i])) << ", expected "
                              << int(expected);
                return;
            }
        }
    }
}

const std::string kSheet =
    "FILE \"Track-01.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
    "FILE \"Track-02.iso\" BINARY\r\n  TRACK 02 MODE1/2048\r\n    PREGAP 00:03:00\r\n    INDEX 01 00:00:00\r\n"
    "FILE \"Track-03.wav\" WAVE\r\n  TRACK 03 AUDIO\r\n    PREGAP 00:02:00\r\n    INDEX 01 00:00:00\r\n"
    "FILE \"Track-04.wav\" WAVE\r\n  TRACK 04 AUDIO\r\n    INDEX 01 00:00:00\r\n"
    "FILE \"Track-05.wav\" WAVE\r\n  TRACK 05 AUDIO\r\n    INDEX 01 00:00:00\r\n"
    "FILE \"Track-06.wav\" WAVE\r\n  TRACK 06 AUDIO\r\n    INDEX 01 00:00:00\r\n";

class CrashRecovery : public ::testing::Test {
protected:
    void makeSet() {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
        for (const DamagedTrack& track : damagedSet()) writeDamaged(folder, track);
    }

    // The set listed as a scan lists it, through the platform's calls.
    SetListing scan() {
        TestRun run;
        return listTrackFiles(run, folder.path().c_str(), compressedTracks());
    }

    // A repair as the window runs it: the failures it counts, or 1000 where
    // the set no longer fits its title.
    static uint32_t repair(const RunContext& run, SetListing* set) {
        ScanOutcome outcome = compareWithTitle(*set, kRow);
        if (outcome != ScanOutcome::kSizesWrong && outcome != ScanOutcome::kSizesMatch) return 1000;
        SetResult result = repairSet(run, kRow, set, SetOptions{SetWork::kRepair, 529200, DataCuts::kRefused});
        return result.findings.failures + result.findings.undecodable;
    }

    uint32_t scanAndRepair() {
        SetListing set = scan();
        TestRun run;
        uint32_t failures = repair(run, &set);
        report = run.text();
        return failures;
    }

    void expectWholeSetRepaired() {
        for (const DamagedTrack& track : damagedSet()) expectRepaired(folder, track);
        EXPECT_EQ(readBytes(folder.file("A. III (J).cue")), kSheet);
        EXPECT_FALSE(fileExists(folder.file("A. III (J).cue.partial")));
    }

    void sweep(void (FakeSystem::*arm)(int, uint32_t), const char* what);

    TemporaryFolder folder;
    std::string report;  // the last unbroken repair's
};

}  // namespace

TEST_F(CrashRecovery, AnUnbrokenRepairKeepsEveryByteItShould) {
    makeSet();
    EXPECT_EQ(scanAndRepair(), 0u) << report;
    expectWholeSetRepaired();
}

// Runs the repair once for every call N of it, arming the fake with arm(N),
// then runs it again with the real calls and checks the end state.
void CrashRecovery::sweep(void (FakeSystem::*arm)(int, uint32_t), const char* what) {
    int calls = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(what) + " at call " + std::to_string(n));
        makeSet();
        SetListing set = scan();
        ASSERT_EQ(compareWithTitle(set, kRow), ScanOutcome::kSizesWrong);
        {
            FakeSystem system;
            (system.*arm)(n, diskFullCode());
            TestRun run(system.calls());
            repair(run, &set);
            calls = system.allCalls;
        }
        EXPECT_EQ(scanAndRepair(), 0u) << report;
        expectWholeSetRepaired();
        if (HasFailure() || n > calls) break;
    }
    // Six tracks opened, resized and read back and a sheet written, at the
    // least: a repair past the seam would meet no fault.
    EXPECT_GE(calls, 6 * 3 + 5);
}

// Every later call fails too, as if the process had died at call N.
TEST_F(CrashRecovery, ARepairStoppedAtAnyCallIsFinishedByTheNextRun) { sweep(&FakeSystem::stopFrom, "stopped"); }

// One failing call anywhere (a full disk, a refused open) and the run goes
// on; the next run ends the work.
TEST_F(CrashRecovery, ARepairWithOneFailingCallIsFinishedByTheNextRun) { sweep(&FakeSystem::failOnly, "failed"); }

#ifndef _WIN32
// A loss of power at any moment of the repair, the disk as the system's
// promises leave it (support/disk_model.h): the sheet and every track are
// whole under their names or as they were, and the next repair ends where
// one never cut does. A sheet on the disk speaks of a set repaired whole:
// the tracks changed in place reach the disk before it, so that what a
// device reads before the next run, and the repair's success, are true.
TEST_F(CrashRecovery, ALossOfPowerAnywhereIsFinishedByTheNextRun) {
    PowerCutSweep sweep;
    sweep.folders = {folder.path()};
    sweep.prepare = [this] { makeSet(); };
    sweep.run = [this](const SystemCalls& system) {
        SetListing set = scan();
        TestRun run(system);
        repair(run, &set);
    };
    sweep.finish = [this](const SystemCalls& system) {
        if (fileExists(folder.file("A. III (J).cue"))) {
            SCOPED_TRACE("the sheet found after the cut");
            expectWholeSetRepaired();
        }
        SetListing set = scan();
        TestRun run(system);
        EXPECT_EQ(repair(run, &set), 0u) << run.text();
        expectWholeSetRepaired();
    };
    PowerCuts cuts = sweepPowerCuts(sweep);
    EXPECT_GE(cuts.calls, 6 * 3 + 5);
    EXPECT_GE(cuts.disks, 4);
    EXPECT_TRUE(cuts.unwritten.empty()) << cuts.unwrittenLines();
}
#endif
