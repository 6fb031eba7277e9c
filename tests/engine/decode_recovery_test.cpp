// Decoding a compressed track stopped at any system call, or meeting one
// failure anywhere, and then run again: the second run ends with the WAV file
// whole (Debian's decoder's samples, then silence), no draft left and the
// compressed file as it was. The MP3 is read through the system's calls too,
// so the sweep reaches its reads as well as the draft's writes and rename.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "decode/compressed_tracks.h"
#include "platform/text.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/power_sweep.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/wave_files.h"

namespace {

constexpr int kRow = 33;  // "Bomberman '94 Taikenban (J)": an audio track, then a data track
constexpr uint32_t kWaveSize = 7077212;
constexpr uint32_t kLimit = 3 * 176400;

SetListing listSet(const TemporaryFolder& set, const TestRun& run) {
    return listTrackFiles(run, set.path().c_str(), compressedTracks());
}

void sweep(void (FakeSystem::*arm)(int, uint32_t), const char* what) {
    std::string encoded = std::string(TRACKMEND_ENCODED) + kPathSeparator + "Track-01.mp3";
    std::string mp3 = readBytes(encoded), audio = readBytes(encoded + ".raw");
    int calls = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(what) + " at call " + std::to_string(n));
        TemporaryFolder set;
        writeBytes(set.file("Track-01.mp3"), mp3);
        writeSizedFile(set.file("Track-02.iso"), 636928);
        TestRun run;
        SetListing listing = listSet(set, run);
        ASSERT_EQ(listing.count, 2u) << run.text();
        {
            FakeSystem system;
            (system.*arm)(n, diskFullCode());
            TestRun faulted(system.calls());
            decodeCompressedTracks(faulted, &listing, kRow, kLimit, 1);
            calls = system.allCalls;
        }
        SetListing again = listSet(set, run);
        DecodeOutcome outcome = decodeCompressedTracks(run, &again, kRow, kLimit, 1);
        EXPECT_EQ(outcome.failures, 0u) << run.text();
        std::string wave = readBytes(set.file("Track-01.wav"));
        ASSERT_EQ(wave.size(), kWaveSize) << run.text();
        EXPECT_EQ(littleEndian32At(wave, 40), kWaveSize - 44);
        EXPECT_TRUE(wave.compare(44, audio.size(), audio) == 0) << "the audio is not the decoder's";
        EXPECT_EQ(wave.find_first_not_of('\0', 44 + audio.size()), std::string::npos) << "no silence after it";
        EXPECT_FALSE(std::filesystem::exists(set.file("Track-01.wav.partial")));
        EXPECT_TRUE(readBytes(set.file("Track-01.mp3")) == mp3);
        if (::testing::Test::HasFailure() || n > calls) break;
    }
    // The MP3 read in blocks, the draft created, written, flushed, closed and
    // renamed, at the least: a decode past the seam would meet no fault.
    EXPECT_GE(calls, 10);
}

}  // namespace

TEST(DecodeRecovery, ADecodeStoppedAtAnyCallIsFinishedByTheNextRun) { sweep(&FakeSystem::stopFrom, "stopped"); }

TEST(DecodeRecovery, ADecodeWithOneFailingCallIsFinishedByTheNextRun) { sweep(&FakeSystem::failOnly, "failed"); }

// A track's length is measured for the listing it belongs to: one long run
// (the window's) that lists a set again after a track changed finds its new
// length, never the one an earlier listing found. A track that no longer
// decodes keeps its file's own size and why, in the listing: it is told to
// no one.
TEST(DecodeRecovery, ALengthIsMeasuredForEachListing) {
    std::string encoded = std::string(TRACKMEND_ENCODED) + kPathSeparator + "Track-01.flac";
    std::string flac = readBytes(encoded);
    TemporaryFolder set;
    writeBytes(set.file("Track-01.flac"), flac);
    writeSizedFile(set.file("Track-02.iso"), 636928);
    TestRun run;
    SetListing first = listSet(set, run);
    ASSERT_EQ(first.count, 2u);
    EXPECT_EQ(first.files[0].size, 44u + readBytes(encoded + ".raw").size()) << run.text();
    EXPECT_EQ(first.files[0].length, TrackLength::kDecoded);
    std::string cut = flac.substr(0, flac.size() / 2);
    writeBytes(set.file("Track-01.flac"), cut);
    SetListing second = listSet(set, run);
    ASSERT_EQ(second.count, 2u);
    EXPECT_EQ(second.files[0].length, TrackLength::kUndecodable) << "the cut file still counts as whole";
    EXPECT_EQ(second.files[0].size, cut.size());
    EXPECT_EQ(second.files[0].fault.kind, DecodeFaultKind::kLostSync);  // libFLAC meets the cut mid-frame
    EXPECT_TRUE(run.events().empty());
}

#ifndef _WIN32
// A loss of power at any moment of the decode, the disk as the system's
// promises leave it (support/disk_model.h): the WAV file is whole under its
// name or not there, and the next run ends with it whole.
TEST(DecodeRecovery, ALossOfPowerAnywhereIsFinishedByTheNextRun) {
    std::string encoded = std::string(TRACKMEND_ENCODED) + kPathSeparator + "Track-01.mp3";
    std::string mp3 = readBytes(encoded), audio = readBytes(encoded + ".raw");
    TemporaryFolder set;
    PowerCutSweep sweep;
    sweep.folders = {set.path()};
    sweep.prepare = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(set.path())) std::filesystem::remove(entry);
        writeBytes(set.file("Track-01.mp3"), mp3);
        writeSizedFile(set.file("Track-02.iso"), 636928);
    };
    sweep.run = [&](const SystemCalls& system) {
        TestRun run(system);
        SetListing listing = listSet(set, run);
        decodeCompressedTracks(run, &listing, kRow, kLimit, 1);
    };
    sweep.finish = [&](const SystemCalls& system) {
        TestRun run(system);
        SetListing again = listSet(set, run);
        DecodeOutcome outcome = decodeCompressedTracks(run, &again, kRow, kLimit, 1);
        EXPECT_EQ(outcome.failures, 0u) << run.text();
        std::string wave = readBytes(set.file("Track-01.wav"));
        ASSERT_EQ(wave.size(), kWaveSize) << run.text();
        EXPECT_TRUE(wave.compare(44, audio.size(), audio) == 0) << "the audio is not the decoder's";
        EXPECT_FALSE(std::filesystem::exists(set.file("Track-01.wav.partial")));
        EXPECT_TRUE(readBytes(set.file("Track-01.mp3")) == mp3);
    };
    PowerCuts cuts = sweepPowerCuts(sweep);
    EXPECT_GE(cuts.calls, 10);
    EXPECT_GE(cuts.disks, 4);
    EXPECT_TRUE(cuts.unwritten.empty()) << cuts.unwrittenLines();
}
#endif
