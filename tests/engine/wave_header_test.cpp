// Header checks over real files: each check, their order, a resize of this
// program's own that was stopped, and the files that cannot be read. The
// check reads only: every file stays as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "repair/audio_track_repair.h"
#include "repair/wave_header.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/wave_files.h"

namespace {

// Ten CD sectors of 2352 bytes, 23520 in all, so the test files stay small.
constexpr uint32_t kAudio = 2352 * 10;

// The result is 1 for a header that can be used, 0 when the header could not be read, -1 for a
// refused field, which is reported, and -2 for a layout that is not the plain 44-byte one, for
// which the check itself reports nothing.
struct WaveCase {
    const char* what;
    std::function<std::string()> bytes;  // the whole file
    int result;
    std::string report;
    uint32_t dataSize;  // as the check hands it on, when the result is valid
    bool unfinishedResize;
};

// Comes to 25916, one sector more than the 23564 bytes that valid() builds. A sound file is
// therefore not at its table size, and the check must not take it for an unfinished resize.
constexpr uint32_t kTarget = kAudio + 44 + 2352;  // the track's table size in these cases

// The RIFF size leaves out the first 8 bytes of the file and the data size the whole header: 23556
// and 23520 for a file of 23564 bytes.
std::string valid(const WaveFields& fields = {}) {
    return waveHeaderBytes(fields, kAudio + 36, kAudio) + std::string(kAudio, '\x11');
}

// Changes header fields while both sizes stay right, so a refusal comes from the changed field and
// not from a size. The parameter is a plain function pointer, so the lambdas passed in must not
// capture anything.
std::string withFields(void (*change)(WaveFields&)) {
    WaveFields fields;
    change(fields);
    return valid(fields);
}


class WaveHeaderCheck : public ::testing::Test {
protected:
    void SetUp() override { folder.makeCurrent(); }
    TemporaryFolder folder;
};

}  // namespace

TEST_F(WaveHeaderCheck, ChecksEachFieldInOrderAndChangesNothing) {
    const WaveCase cases[] = {
        {"valid 44-byte file", [] { return waveHeaderBytes({}, 36, 0); }, 1, "", 0, false},
        {"valid file with audio", [] { return valid(); }, 1, "", kAudio, false},
        {"list chunk behind the audio: the data chunk ends early",
         [] { return waveHeaderBytes({}, kAudio + 36 + 34, kAudio) + std::string(kAudio, '\x11') + "LIST" +
                     std::string(30, 'x'); },
         1, "", kAudio, false},
        {"data chunk longer than the file",
         [] { return waveHeaderBytes({}, kAudio + 36, kAudio + 4700) + std::string(kAudio, '\x11'); }, 1, "",
         kAudio + 4700, false},
        {"size fields at the table size, length not: a resize that was stopped",
         [] { return waveHeaderBytes({}, kTarget - 8, kTarget - 44) + std::string(kAudio, '\x11'); }, 1, "",
         kTarget - 44, true},
        {"a stopped resize of a file that is not CD audio is still refused",
         [] {
             WaveFields fields;
             fields.channels = 1;
             return waveHeaderBytes(fields, kTarget - 8, kTarget - 44) + std::string(kAudio, '\x11');
         },
         -1, "Error:\tInvalid number of channels detected (1). Must be 2 for stereo!\r\n", 0, false},
        {"only the RIFF size at the table size is not this program's",
         [] { return waveHeaderBytes({}, kTarget - 8, kAudio) + std::string(kAudio, '\x11'); }, -1,
         "Error:\tInvalid RIFF file size detected.\r\n", 0, false},
        {"list chunk before the data chunk",
         [] {
             std::string bytes = valid();
             return bytes.substr(0, 36) + "LIST" + std::string(4, '\0') + bytes.substr(36);
         },
         -2, "", 0, false},
        {"18-byte format chunk", [] { return withFields([](WaveFields& f) { f.fmtSize = 18; }); }, -2, "",
         0, false},
        {"40-byte format chunk", [] { return withFields([](WaveFields& f) { f.fmtSize = 40; }); }, -2, "",
         0, false},
        {"lower-case riff", [] { return withFields([](WaveFields& f) { f.riffId = "riff"; }); }, -2, "",
         0, false},
        {"not a WAV at all", [] { return std::string(kAudio, '\0'); }, -2, "", 0, false},
        {"float samples", [] { return withFields([](WaveFields& f) { f.formatTag = 3; }); }, -1,
         "Error:\tInvalid digital sound format detected.\r\n", 0, false},
        {"cut short with a wrong rate: the RIFF size is checked first",
         [] {
             WaveFields fields;
             fields.sampleRate = 48000;
             return waveHeaderBytes(fields, kAudio + 36, kAudio) + std::string(kAudio / 2, '\x11');
         },
         -1, "Error:\tInvalid RIFF file size detected.\r\n", 0, false},
        {"48 kHz mono fails the rate first",
         [] { return withFields([](WaveFields& f) { f.sampleRate = 48000, f.channels = 1; }); }, -1,
         "Error:\tInvalid sample rate detected (48000 Hz). Must be 44,100 Hz!\r\n", 0, false},
        {"mono", [] { return withFields([](WaveFields& f) { f.channels = 1, f.byteRate = 88200, f.blockAlign = 2; }); },
         -1, "Error:\tInvalid number of channels detected (1). Must be 2 for stereo!\r\n", 0, false},
        {"8-bit stereo fails before its rate and alignment",
         [] { return withFields([](WaveFields& f) { f.bitsPerSample = 8, f.byteRate = 88200, f.blockAlign = 2; }); },
         -1, "Error:\tInvalid bits per sample rate detected (8-bit). Must be 16-bit!\r\n", 0, false},
        {"byte rate", [] { return withFields([](WaveFields& f) { f.byteRate = 176000; }); }, -1,
         "Error:\tInvalid average bytes of data per second rate detected (176000). Must be 176,400!\r\n", 0, false},
        {"block alignment", [] { return withFields([](WaveFields& f) { f.blockAlign = 2; }); }, -1,
         "Error:\tInvalid minimal data size for playing detected (2). Must be 4!\r\n", 0, false},
        {"data chunk too large for a CD track",
         [] { return waveHeaderBytes({}, kAudio + 36, 2147483604u) + std::string(kAudio, '\x11'); }, -1,
         "Error:\tInvalid data chunk size detected (2147483604 bytes). It is too large to be a CD track!\r\n",
         0, false},
        {"shorter than a header", [] { return std::string("RIFF\x24\0\0\0WAVEfmt ", 16); }, 0,
         "Error:\tWave verification attempt failed \r\n", 0, false},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string before = c.bytes();
        writeBytes(folder.file("Track-02.wav"), before);
        FakeSystem system;
        WaveCheck check{};
        TestRun run(system.calls());
        FileHandle file = kNoFile;
        ASSERT_TRUE(system.calls().openForUpdating("Track-02.wav", &file));
        EXPECT_EQ(verifyWaveHeader(run, file, kTarget, &check), c.result);
        system.calls().closeFile(file);
        EXPECT_EQ(run.text(), c.report);
        EXPECT_EQ(readBytes(folder.file("Track-02.wav")), before);
        EXPECT_TRUE(system.writeSizes.empty());
        if (c.result != 1) continue;
        EXPECT_EQ(check.fileSize, before.size());
        EXPECT_EQ(check.dataSize, c.dataSize);
        EXPECT_EQ(check.unfinishedResize, c.unfinishedResize);
    }
}

// The open is the audio track repair's; the read is the check's.
TEST_F(WaveHeaderCheck, FilesThatCannotBeReadGiveTheSystemsReason) {
    TestRun missing;
    EXPECT_FALSE(repairAudioTrack(missing, folder.path(), "Track-09.wav", kTarget, 529200));
    EXPECT_EQ(missing.kinds(), std::vector<EventKind>{kindOf<event::CannotOpenWave>});
    EXPECT_EQ(missing.first<event::CannotOpenWave>().errorCode, nothingFoundCode());
    EXPECT_EQ(missing.text(), "Error:\tCannot open wave for verification : " + systemText(nothingFoundCode()));
    EXPECT_FALSE(fileExists(folder.file("Track-09.wav")));

    writeBytes(folder.file("Track-02.wav"), valid());
    TestRun held;
    {
        HeldOpenFile other(folder.file("Track-02.wav"));
        EXPECT_FALSE(repairAudioTrack(held, folder.path(), "Track-02.wav", kTarget, 529200));
    }
    EXPECT_EQ(held.text(), "Error:\tCannot open wave for verification : " + systemText(heldOpenCode()));

    FakeSystem system;
    system.failAt(Call::kReadFile, 1, accessDeniedCode());
    TestRun unread(system.calls());
    EXPECT_FALSE(repairAudioTrack(unread, folder.path(), "Track-02.wav", kTarget, 529200));
    EXPECT_EQ(unread.kinds(), std::vector<EventKind>{kindOf<event::WaveVerificationFailed>});
    EXPECT_EQ(unread.text(), "Error:\tWave verification attempt failed : " + systemText(accessDeniedCode()));
    EXPECT_EQ(system.count(Call::kCloseFile), 1);
    EXPECT_EQ(readBytes(folder.file("Track-02.wav")), valid());
}
