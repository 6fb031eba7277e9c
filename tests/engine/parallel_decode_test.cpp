// Tracks decoded side by side share nothing but the decoder libraries: each
// WAV file gets its own track's samples and silence, whatever the others do.
// The test command runs this under ThreadSanitizer too, which finds a
// buffer, a cache or a counter that two threads reach at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>

#include "decode/compressed_tracks.h"
#include "platform/text.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "support/wave_files.h"

namespace {

// "CD Mahjong Bishoujo Chuushinha (J)": tracks 10, 13 and 18 are a second
// or two longer than the test signal, so every decoded file is padded.
constexpr int kRow = 52;
constexpr uint32_t kDecoded[] = {9, 12, 17};

}  // namespace

TEST(ParallelDecode, TracksDecodedSideBySideEachGetTheirOwnBytes) {
    std::string encoded = std::string(TRACKMEND_ENCODED) + kPathSeparator + "Track-01.flac";
    std::string flac = readBytes(encoded), audio = readBytes(encoded + ".raw");
    TemporaryFolder set;
    writeSetWithFlacTracks(set, kRow, {std::begin(kDecoded), std::end(kDecoded)}, flac);
    TestRun listed;
    SetListing listing = listTrackFiles(listed, set.path().c_str(), compressedTracks());
    // Events no one hears: a listener's lock would order the threads, and
    // hide from the sanitizer what they reach without one. The threads
    // share the run's fake, which each FLAC file is read through.
    UnheardEvents unheard;
    FakeSystem system;
    DecodeOutcome outcome = decodeCompressedTracks(RunContext{system.calls(), unheard}, &listing, kRow,
                                                   3 * 176400, 3);
    EXPECT_EQ(outcome.decoded, 3u);
    EXPECT_EQ(outcome.failures, 0u);
    EXPECT_EQ(system.count(Call::kOpenForReading), 3);
    for (uint32_t slot : kDecoded) {
        SCOPED_TRACE(trackFileName(slot, true));
        std::string wave = readBytes(set.file(trackFileName(slot, true)));
        uint32_t size = trackSize(kRow, slot);
        ASSERT_EQ(wave.size(), size);
        EXPECT_EQ(littleEndian32At(wave, 40), size - 44);
        size_t kept = std::min<size_t>(audio.size(), size - 44);
        EXPECT_TRUE(wave.compare(44, kept, audio, 0, kept) == 0) << "the audio is not its own";
        EXPECT_EQ(wave.find_first_not_of('\0', 44 + kept), std::string::npos) << "no silence after it";
    }
}

// The decoding threads tell a progress that takes steps from any thread
// (the window's counters) without waiting for each other, and one that does
// not (the command line's line on a terminal) one at a time.
TEST(ParallelDecode, ProgressWaitsOnALockOnlyWhereItNeedsOne) {
    std::string encoded = std::string(TRACKMEND_ENCODED) + kPathSeparator + "Track-01.flac";
    std::string flac = readBytes(encoded);
    for (bool fromAnyThread : {true, false}) {
        SCOPED_TRACE(fromAnyThread);
        TemporaryFolder set;
        writeSetWithFlacTracks(set, kRow, {std::begin(kDecoded), std::end(kDecoded)}, flac);
        TestRun listed;
        SetListing listing = listTrackFiles(listed, set.path().c_str(), compressedTracks());
        // Counts the threads inside advance at once; the first step waits
        // a while for a second thread to come in beside it.
        class Steps : public UnheardEvents {
        public:
            explicit Steps(bool fromAnyThread) : fromAnyThread_(fromAnyThread) {}
            bool takesStepsFromAnyThread() const override { return fromAnyThread_; }
            void advance(const ProgressStep& step) override {
                if (step.work != Work::kDecoding) return;
                int now = ++inside;
                most = std::max(most.load(), now);
                if (!waited.exchange(true)) {
                    for (int i = 0; i < 40 && inside < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                --inside;
            }
            std::atomic<int> inside{0}, most{0};
            std::atomic<bool> waited{false};

        private:
            bool fromAnyThread_;
        } steps(fromAnyThread);
        DecodeOutcome outcome = decodeCompressedTracks(RunContext{kNativeSystemCalls, steps}, &listing, kRow,
                                                       3 * 176400, 3);
        EXPECT_EQ(outcome.decoded, 3u);
        if (fromAnyThread) {
            EXPECT_GE(steps.most.load(), 2) << "the threads waited for each other";
        } else {
            EXPECT_EQ(steps.most.load(), 1) << "two threads were inside at once";
        }
    }
}
