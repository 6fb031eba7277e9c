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
#include "repair/cue_sheet.h"
#include "repair/repair_run.h"
#include "scan/track_scan.h"
#include "support/fake_settings.h"
#include "support/fake_system.h"
#include "shell/window_commands.h"
#include "support/fake_window.h"
#include "support/temporary_folder.h"
#include "support/title_sets.h"
#include "support/wave_files.h"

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
    void SetUp() override {
        appState = AppState{};
        appState.waveResizeLimitBytes = 529200;
        resetFakeWindow();
        fakeSettings.clear();
    }
    void TearDown() override { appState.scanned = SetListing{}; }

    void makeSet() {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
        for (const DamagedTrack& track : damagedSet()) writeDamaged(folder, track);
    }

    uint32_t scanAndRepair() {
        appState.selectedTitle = kRow;
        fakeWindow.chosenPath = folder.file("Track-01.wav");
        ScanOutcome outcome = scanTrackFolder(nullptr);
        if (outcome != ScanOutcome::kSizesWrong && outcome != ScanOutcome::kSizesMatch) return 1000;
        return repairScannedSet(nullptr);
    }

    void expectWholeSetRepaired() {
        for (const DamagedTrack& track : damagedSet()) expectRepaired(folder, track);
        EXPECT_EQ(readBytes(folder.file("A. III (J).cue")), kSheet);
        EXPECT_FALSE(fileExists(folder.file("A. III (J).cue.partial")));
    }

    void sweep(void (FakeSystem::*arm)(int, uint32_t), const char* what);

    TemporaryFolder folder;
};

}  // namespace

TEST_F(CrashRecovery, AnUnbrokenRepairKeepsEveryByteItShould) {
    makeSet();
    EXPECT_EQ(scanAndRepair(), 0u) << fakeWindow.pane;
    expectWholeSetRepaired();
}

// Runs the repair once for every call N of it, arming the fake with arm(N),
// then runs it again with the real calls and checks the end state.
void CrashRecovery::sweep(void (FakeSystem::*arm)(int, uint32_t), const char* what) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(what) + " at call " + std::to_string(n));
        makeSet();
        appState.selectedTitle = kRow;
        fakeWindow.chosenPath = folder.file("Track-01.wav");
        ASSERT_EQ(scanTrackFolder(nullptr), ScanOutcome::kSizesWrong);
        int calls;
        {
            FakeSystemScope system;
            (system.fake.*arm)(n, diskFullCode());
            repairScannedSet(nullptr);
            calls = system.fake.allCalls;
        }
        appState.scanned = SetListing{};
        EXPECT_EQ(scanAndRepair(), 0u) << fakeWindow.pane;
        expectWholeSetRepaired();
        if (HasFailure() || n > calls) break;
    }
}

// Every later call fails too, as if the process had died at call N.
TEST_F(CrashRecovery, ARepairStoppedAtAnyCallIsFinishedByTheNextRun) { sweep(&FakeSystem::stopFrom, "stopped"); }

// One failing call anywhere (a full disk, a refused open) and the run goes
// on; the next run ends the work.
TEST_F(CrashRecovery, ARepairWithOneFailingCallIsFinishedByTheNextRun) { sweep(&FakeSystem::failOnly, "failed"); }
