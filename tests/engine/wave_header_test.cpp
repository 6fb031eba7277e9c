// Header checks over real files: each check, their order, the fix of a file's
// length to its data chunk, and the files that cannot be read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "repair/wave_header.h"
#include "support/fake_system.h"
#include "support/fake_window.h"
#include "support/temporary_folder.h"
#include "support/wave_files.h"

namespace {

constexpr uint32_t kAudio = 2352 * 10;

struct WaveCase {
    const char* what;
    std::function<std::string()> bytes;  // the whole file
    int result;
    std::string report;
    std::function<void(const std::string& before, const std::string& after)> check;
};

std::string valid(const WaveFields& fields = {}) {
    return waveHeaderBytes(fields, kAudio + 36, kAudio) + std::string(kAudio, '\x11');
}

std::string withFields(void (*change)(WaveFields&)) {
    WaveFields fields;
    change(fields);
    return valid(fields);
}

void unchanged(const std::string& before, const std::string& after) { EXPECT_EQ(after, before); }

const char kValid[] = "Action:\tCompleted wave format verification. File is valid.\r\n";
const char kFixed[] =
    "Action:\tTrailing bytes were detected and removed.\r\n"
    "Action:\tCompleted wave format verification. File is valid.\r\n";
const char kFormat[] = "Error:\tInvalid wave format detected.\r\n";

class WaveHeaderCheck : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeWindow();
        folder.makeCurrent();
    }
    TemporaryFolder folder;
};

}  // namespace

TEST_F(WaveHeaderCheck, ChecksEachFieldInOrderAndFixesTheLength) {
    const WaveCase cases[] = {
        {"valid 44-byte file", [] { return waveHeaderBytes({}, 36, 0); }, 1, kValid, unchanged},
        {"valid file with audio", [] { return valid(); }, 1, kValid, unchanged},
        {"list chunk behind the audio is cut off",
         [] { return waveHeaderBytes({}, kAudio + 36 + 34, kAudio) + std::string(kAudio, '\x11') + "LIST" +
                     std::string(30, 'x'); },
         1, kFixed,
         [](const std::string& before, const std::string& after) {
             ASSERT_EQ(after.size(), kAudio + 44u);
             EXPECT_EQ(littleEndian32At(after, 4), kAudio + 36);
             EXPECT_EQ(after.substr(8), before.substr(8, kAudio + 36));
         }},
        {"data chunk longer than the file is padded",
         [] { return waveHeaderBytes({}, kAudio + 36, kAudio + 4700) + std::string(kAudio, '\x11'); }, 1, kFixed,
         [](const std::string& before, const std::string& after) {
             ASSERT_EQ(after.size(), kAudio + 4700 + 44u);
             EXPECT_EQ(littleEndian32At(after, 4), kAudio + 4700 + 36);
             EXPECT_EQ(littleEndian32At(after, 40), kAudio + 4700);
             EXPECT_EQ(after.substr(44, kAudio), before.substr(44));
             EXPECT_EQ(after.substr(44 + kAudio), std::string(4700, '\0'));
         }},
        {"list chunk before the data chunk",
         [] {
             std::string bytes = valid();
             return bytes.substr(0, 36) + "LIST" + std::string(4, '\0') + bytes.substr(36);
         },
         -1, kFormat, unchanged},
        {"18-byte format chunk", [] { return withFields([](WaveFields& f) { f.fmtSize = 18; }); }, -1, kFormat,
         unchanged},
        {"40-byte format chunk", [] { return withFields([](WaveFields& f) { f.fmtSize = 40; }); }, -1, kFormat,
         unchanged},
        {"lower-case riff", [] { return withFields([](WaveFields& f) { f.riffId = "riff"; }); }, -1, kFormat,
         unchanged},
        {"not a WAV at all", [] { return std::string(kAudio, '\0'); }, -1, kFormat, unchanged},
        {"float samples", [] { return withFields([](WaveFields& f) { f.formatTag = 3; }); }, -1,
         "Error:\tInvalid digital sound format detected.\r\n", unchanged},
        {"cut short with a wrong rate: the RIFF size is checked first",
         [] {
             WaveFields fields;
             fields.sampleRate = 48000;
             return waveHeaderBytes(fields, kAudio + 36, kAudio) + std::string(kAudio / 2, '\x11');
         },
         -1, "Error:\tInvalid RIFF file size detected.\r\n", unchanged},
        {"48 kHz mono fails the rate first",
         [] { return withFields([](WaveFields& f) { f.sampleRate = 48000, f.channels = 1; }); }, -1,
         "Error:\tInvalid sample rate detected (48000 Hz). Must be 44,100 Hz!\r\n", unchanged},
        {"mono", [] { return withFields([](WaveFields& f) { f.channels = 1, f.byteRate = 88200, f.blockAlign = 2; }); },
         -1, "Error:\tInvalid number of channels detected (1). Must be 2 for stereo!\r\n", unchanged},
        {"8-bit stereo fails before its rate and alignment",
         [] { return withFields([](WaveFields& f) { f.bitsPerSample = 8, f.byteRate = 88200, f.blockAlign = 2; }); },
         -1, "Error:\tInvalid bits per sample rate detected (8-bit). Must be 16-bit!\r\n", unchanged},
        {"byte rate", [] { return withFields([](WaveFields& f) { f.byteRate = 176000; }); }, -1,
         "Error:\tInvalid average bytes of data per second rate detected (176000). Must be 176,400!\r\n", unchanged},
        {"block alignment", [] { return withFields([](WaveFields& f) { f.blockAlign = 2; }); }, -1,
         "Error:\tInvalid minimal data size for playing detected (2). Must be 4!\r\n", unchanged},
        {"data chunk too large for a CD track",
         [] { return waveHeaderBytes({}, kAudio + 36, 2147483604u) + std::string(kAudio, '\x11'); }, -1,
         "Error:\tInvalid data chunk size detected (2147483604 bytes). It is too large to be a CD track!\r\n",
         unchanged},
        {"shorter than a header", [] { return std::string("RIFF\x24\0\0\0WAVEfmt ", 16); }, 0,
         "Error:\tWave verification attempt failed \r\n", unchanged},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeWindow();
        std::string before = c.bytes();
        writeBytes(folder.file("Track-02.wav"), before);
        FakeSystemScope system;
        EXPECT_EQ(verifyWaveHeader("Track-02.wav"), c.result);
        EXPECT_EQ(fakeWindow.pane, c.report);
        std::string after = readBytes(folder.file("Track-02.wav"));
        c.check(before, after);
        if (after == before) {
            EXPECT_EQ(system.fake.count(Call::kOpenForWriting), 0);  // nothing was even opened for writing
        }
    }
}

TEST_F(WaveHeaderCheck, FilesThatCannotBeReadGiveTheSystemsReason) {
    EXPECT_EQ(verifyWaveHeader("Track-09.wav"), 0);
    EXPECT_EQ(fakeWindow.pane, "Error:\tCannot open wave for verification : " + systemText(nothingFoundCode()));

    resetFakeWindow();
    writeBytes(folder.file("Track-02.wav"), valid());
    {
        HeldOpenFile other(folder.file("Track-02.wav"));
        EXPECT_EQ(verifyWaveHeader("Track-02.wav"), 0);
    }
    EXPECT_EQ(fakeWindow.pane, "Error:\tCannot open wave for verification : " + systemText(heldOpenCode()));

    resetFakeWindow();
    FakeSystemScope system;
    system.fake.failAt(Call::kReadFile, 1, accessDeniedCode());
    EXPECT_EQ(verifyWaveHeader("Track-02.wav"), 0);
    EXPECT_EQ(fakeWindow.pane, "Error:\tWave verification attempt failed : " + systemText(accessDeniedCode()));
    EXPECT_EQ(system.fake.count(Call::kCloseFile), 1);
}

TEST_F(WaveHeaderCheck, AFailedLengthFixShowsOnlyTheResizeError) {
    std::string before = waveHeaderBytes({}, kAudio + 36 + 8, kAudio) + std::string(kAudio + 8, '\x11');
    writeBytes(folder.file("Track-02.wav"), before);
    FakeSystemScope system;
    system.fake.failAt(Call::kOpenForWriting, 1, accessDeniedCode());
    EXPECT_EQ(verifyWaveHeader("Track-02.wav"), -1);
    EXPECT_EQ(fakeWindow.pane, "Error:\tCannot open for updating : " + systemText(accessDeniedCode()));
    EXPECT_EQ(readBytes(folder.file("Track-02.wav")), before);
}
