// WAV files as decoders and taggers write them: other chunks before or after
// the audio, extensible format chunks, open data sizes. Those of CD audio are
// written again with the canonical header (beside the original, then renamed
// over it) and then resized; the others get a precise error and stay as they
// were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "repair/audio_track_repair.h"
#include "support/fake_system.h"
#include "support/power_sweep.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/wave_files.h"

namespace {

constexpr uint32_t kAudio = 2352 * 40;
// 94,080 bytes of audio, 44 of header and 2352 more make 96,476, so a rewritten wave of 94,124
// bytes still has to grow by one sector, well inside the limit of 529,200 bytes the tests pass.
constexpr uint32_t kTarget = kAudio + 44 + 2352;  // the track's table size: one sector more

// Lowest byte first, as RIFF stores numbers; the cast keeps the low eight bits of each shift.
// 44100 (0xAC44) becomes 44 AC 00 00.
std::string le32(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string le16(uint16_t value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// A chunk with its size, padded to an even length as RIFF says.
std::string chunk(const std::string& id, const std::string& payload) {
    // The size counts the payload without the pad byte: "abcde" is stored with size 5 but takes 8
    // + 5 + 1 = 14 bytes. A reader that skips by the size alone would look for the next chunk one
    // byte too early.
    return id + le32(static_cast<uint32_t>(payload.size())) + payload + (payload.size() % 2 ? std::string(1, '\0') : "");
}

std::string format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& extra = "") {
    // Bytes for one sample of all channels: 2 * 16 / 8 = 4 for CD audio, hence 44100 * 4 = 176,400
    // bytes a second in the next line.
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits) + extra;
}

const std::string kCdFormat = format(1, 2, 44100, 16);

// An extensible format chunk: cbSize 22, valid bits, channel mask, sub-format.
std::string extensible(uint16_t subFormat) {
    // The tag 0xFFFE leaves the coding to the sub-format: 1 is PCM, 3 is float. The 22 bytes that
    // cbSize counts are 2 + 4 + 2 + 14, and the length 14 must be given because the literal has
    // zero bytes, at which the string would otherwise end.
    return format(0xFFFE, 2, 44100, 16,
                  le16(22) + le16(16) + le32(3) + le16(subFormat) +
                      std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
}

std::string audio(uint32_t count) {
    std::string bytes(count, '\0');
    // Values run from 1 to 250, so the audio never holds a zero and can be told from padding.
    // Audio moved by a few bytes would not compare equal either.
    for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(1 + i % 250);
    return bytes;
}

// The RIFF size counts "WAVE" and the chunks, not the eight bytes before them. What a case appends
// to the result afterwards is not counted.
std::string riff(const std::string& chunks) { return "RIFF" + le32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks; }

const char kVerified[] = "Action:\tCompleted wave format verification. File is valid.\r\n";

std::string rewritten(uint32_t audioBytes) {
    char grouped[32];
    // Fits 1,000 to 999,999 bytes only, since a single comma is written: 94080 splits into 94 and
    // 080, so "94,080".
    std::snprintf(grouped, sizeof grouped, "%u,%03u", audioBytes / 1000, audioBytes % 1000);
    return std::string("Action:\tRewrote the wave with the 44-byte header of CD audio; its ") + grouped +
           " bytes of audio are unchanged.\r\n" + kVerified;
}

class WaveLayouts : public ::testing::Test {
protected:
    void SetUp() override { folder.makeCurrent(); }
    // GoogleTest builds a new fixture for each test, so the folder is shared only by the cases
    // inside one test, each of which writes Track-02.wav anew.
    TemporaryFolder folder;
};

}  // namespace

TEST_F(WaveLayouts, CdAudioInAnyChunkLayoutIsRewrittenThenResized) {
    struct Case {
        const char* what;
        std::string file;
        uint32_t audioBytes;  // what the data chunk holds
    } cases[] = {
        {"a LIST chunk between format and data, as ffmpeg writes it",
         riff(chunk("fmt ", kCdFormat) + chunk("LIST", "INFOISFT\x0e\0\0\0Lavf59.27.100\0") + chunk("data", audio(kAudio))),
         kAudio},
        {"fact and JUNK before the format, an odd chunk padded",
         riff(chunk("JUNK", std::string(28, '\0')) + chunk("odd ", "abcde") + chunk("fmt ", kCdFormat) +
              chunk("fact", le32(kAudio / 4)) + chunk("data", audio(kAudio))),
         kAudio},
        {"an 18-byte format chunk", riff(chunk("fmt ", kCdFormat + le16(0)) + chunk("data", audio(kAudio))), kAudio},
        {"an extensible format chunk of PCM",
         riff(chunk("fmt ", extensible(1)) + chunk("data", audio(kAudio)) + chunk("id3 ", std::string(100, 'i'))),
         kAudio},
        {"a data size left open by a writer that could not seek back",
         riff(chunk("fmt ", kCdFormat) + chunk("LIST", "INFO")).append("data" + le32(0xFFFFFFFF) + audio(kAudio)),
         kAudio},
        {"a data chunk that claims more than the file holds",
         riff(chunk("fmt ", kCdFormat) + chunk("LIST", "INFO")).append("data" + le32(kAudio + 5000) + audio(kAudio)),
         kAudio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(folder.file("Track-02.wav"), c.file);
        TestRun run;
        EXPECT_TRUE(repairAudioTrack(run, folder.path(), "Track-02.wav", kTarget, 529200)) << run.text();
        EXPECT_EQ(run.kinds(), (std::vector<EventKind>{kindOf<event::RewroteWave>, kindOf<event::WaveVerified>}));
        EXPECT_EQ(run.first<event::RewroteWave>().audioBytes, c.audioBytes);
        EXPECT_EQ(run.text(), rewritten(c.audioBytes));
        std::string after = readBytes(folder.file("Track-02.wav"));
        EXPECT_EQ(after, waveHeaderBytes(WaveFields{}, kTarget - 8, kTarget - 44) + audio(c.audioBytes) +
                             std::string(kTarget - 44 - c.audioBytes, '\0'));
        EXPECT_FALSE(fileExists(folder.file("Track-02.wav.partial")));
    }
}

TEST_F(WaveLayouts, OtherAudioGetsAPreciseErrorAndStaysAsItWas) {
    struct Case {
        const char* what;
        std::string file;
        std::string message;
        EventKind event;  // its numbers are in its words
    } cases[] = {
        {"48 kHz", riff(chunk("fmt ", format(1, 2, 48000, 16)) + chunk("LIST", "INFO") + chunk("data", audio(kAudio))),
         "Error:\tThe wave's audio is 48,000 Hz, expected 44,100 Hz; the file was left unchanged.\r\n",
         kindOf<event::WaveAudioRate>},
        {"mono", riff(chunk("fmt ", format(1, 1, 44100, 16) + le16(0)) + chunk("data", audio(kAudio))),
         "Error:\tThe wave's audio has 1 channel(s), expected 2; the file was left unchanged.\r\n",
         kindOf<event::WaveAudioChannels>},
        {"24-bit", riff(chunk("fmt ", format(1, 2, 44100, 24)) + chunk("fact", le32(1)) + chunk("data", audio(kAudio))),
         "Error:\tThe wave's audio is 24-bit, expected 16-bit; the file was left unchanged.\r\n",
         kindOf<event::WaveAudioBits>},
        {"extensible float", riff(chunk("fmt ", extensible(3)) + chunk("data", audio(kAudio))),
         "Error:\tThe wave's audio is not PCM (format 65534), expected 16-bit PCM; the file was left unchanged.\r\n",
         kindOf<event::WaveAudioNotPcm>},
        {"no data chunk", riff(chunk("fmt ", kCdFormat) + chunk("LIST", "INFO")),
         "Error:\tInvalid wave format detected.\r\n", kindOf<event::InvalidWaveFormat>},
        {"not RIFF at all", std::string(kAudio, '\0'), "Error:\tInvalid wave format detected.\r\n",
         kindOf<event::InvalidWaveFormat>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(folder.file("Track-02.wav"), c.file);
        TestRun run;
        EXPECT_FALSE(repairAudioTrack(run, folder.path(), "Track-02.wav", kTarget, 529200));
        ASSERT_EQ(run.kinds(), std::vector<EventKind>{c.event});
        EXPECT_EQ(run.text(), c.message);
        EXPECT_EQ(readBytes(folder.file("Track-02.wav")), c.file);
    }
}

// The rewrite never puts the original at risk: a failed write, flush or
// rename, or a disk without room, leaves it as it was and no draft behind.
TEST_F(WaveLayouts, AFailedRewriteLeavesTheOriginal) {
    const std::string original =
        riff(chunk("fmt ", kCdFormat) + chunk("LIST", "INFOISFT") + chunk("data", audio(kAudio)));
    struct Case {
        const char* what;
        std::function<void(FakeSystem&)> arrange;
        std::string message;
    } cases[] = {
        {"write", [](FakeSystem& fake) { fake.failAt(Call::kWriteFile, 2, diskFullCode()); },
         "Error:\tRewriting the wave failed; the file was left unchanged : " + systemText(diskFullCode())},
        {"flush", [](FakeSystem& fake) { fake.failAt(Call::kFlushFile, 1, diskFullCode()); },
         "Error:\tRewriting the wave failed; the file was left unchanged : " + systemText(diskFullCode())},
        {"rename", [](FakeSystem& fake) { fake.failAt(Call::kRenameReplacing, 1, accessDeniedCode()); },
         "Error:\tCannot put the rewritten wave in the place of 'Track-02.wav' : " + systemText(accessDeniedCode())},
        {"no room", [](FakeSystem& fake) { fake.freeSpaceLimit = kAudio; },
         "Error:\tRewriting the wave needs 94,124 bytes of free space; the file was left unchanged.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(folder.file("Track-02.wav"), original);
        FakeSystem system;
        c.arrange(system);
        TestRun run(system.calls());
        EXPECT_FALSE(repairAudioTrack(run, folder.path(), "Track-02.wav", kTarget, 529200));
        EXPECT_EQ(run.text(), c.message);
        EXPECT_EQ(readBytes(folder.file("Track-02.wav")), original);
        EXPECT_FALSE(fileExists(folder.file("Track-02.wav.partial")));
    }
}

// Stopped at any call, the rewrite leaves the original or the new file (and
// at most a draft); the next run ends at the same bytes.
TEST_F(WaveLayouts, ARewriteStoppedAtAnyCallIsFinishedByTheNextRun) {
    const std::string original =
        riff(chunk("fmt ", kCdFormat) + chunk("LIST", "INFOISFT") + chunk("data", audio(kAudio)));
    const std::string repaired =
        waveHeaderBytes(WaveFields{}, kTarget - 8, kTarget - 44) + audio(kAudio) + std::string(2352, '\0');
    int calls = 0;
    for (int stop = 1;; ++stop) {
        SCOPED_TRACE("stopped at call " + std::to_string(stop));
        writeBytes(folder.file("Track-02.wav"), original);
        {
            FakeSystem system;
            system.stopFrom(stop, diskFullCode());
            TestRun run(system.calls());
            repairAudioTrack(run, folder.path(), "Track-02.wav", kTarget, 529200);
            calls = system.allCalls;
        }
        std::string between = readBytes(folder.file("Track-02.wav"));
        EXPECT_TRUE(between == original || between.size() == kAudio + 44u || between == repaired);
        TestRun again;
        EXPECT_TRUE(repairAudioTrack(again, folder.path(), "Track-02.wav", kTarget, 529200)) << again.text();
        EXPECT_EQ(readBytes(folder.file("Track-02.wav")), repaired);
        if (HasFailure() || stop > calls) break;
    }
    // At the least the original read, the draft written, flushed and renamed,
    // and the result resized: a rewrite past the seam would meet no fault.
    EXPECT_GE(calls, 8);
}

#ifndef _WIN32
// A loss of power at any moment of the rewrite, the disk as the system's
// promises leave it (support/disk_model.h): the track is the original or
// the whole rewritten file, never a file whose bytes did not reach the disk,
// and the next run ends at the same bytes.
TEST_F(WaveLayouts, ALossOfPowerAnywhereIsFinishedByTheNextRun) {
    const std::string original =
        riff(chunk("fmt ", kCdFormat) + chunk("LIST", "INFOISFT") + chunk("data", audio(kAudio)));
    const std::string repaired =
        waveHeaderBytes(WaveFields{}, kTarget - 8, kTarget - 44) + audio(kAudio) + std::string(2352, '\0');
    PowerCutSweep sweep;
    sweep.folders = {folder.path()};
    sweep.prepare = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
        writeBytes(folder.file("Track-02.wav"), original);
    };
    sweep.run = [&](const SystemCalls& system) {
        TestRun run(system);
        repairAudioTrack(run, folder.path(), "Track-02.wav", kTarget, 529200);
    };
    sweep.finish = [&](const SystemCalls& system) {
        std::string between = readBytes(folder.file("Track-02.wav"));
        EXPECT_TRUE(between == original || between.size() == kAudio + 44u || between == repaired);
        TestRun again(system);
        EXPECT_TRUE(repairAudioTrack(again, folder.path(), "Track-02.wav", kTarget, 529200)) << again.text();
        EXPECT_EQ(readBytes(folder.file("Track-02.wav")), repaired);
    };
    PowerCuts cuts = sweepPowerCuts(sweep);
    EXPECT_GE(cuts.calls, 8);
    EXPECT_GE(cuts.disks, 4);
    EXPECT_TRUE(cuts.unwritten.empty()) << cuts.unwrittenLines();
}
#endif
