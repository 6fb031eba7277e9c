// Resizing real files, with the failing fake in front of the system calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repair/track_resize.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/wave_files.h"

namespace {

class TrackResize : public ::testing::Test {
protected:
    void SetUp() override { folder.makeCurrent(); }

    // A file whose bytes are not zero, so that a kept byte can be told from
    // an appended one.
    std::string makePatterned(const std::string& name, size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
        // Files of 44 bytes or more start with a header whose sizes match the length: 700000 bytes
        // give a RIFF size of 699992 and a data size of 699956. Shorter files keep the letter
        // pattern throughout.
        if (size >= 44) bytes.replace(0, 44, waveHeaderBytes(WaveFields{}, uint32_t(size - 8), uint32_t(size - 44)));
        writeBytes(folder.file(name), bytes);
        return bytes;
    }

    // A resize as the repair runs it: on a file it has opened for updating,
    // through the calls of through; report gathers what each run told, and
    // errorCode the code the resize returned.
    int resize(const std::string& name, int32_t target,
               int (*operation)(const RunContext&, FileHandle, int32_t, uint32_t*)) {
        FileHandle file = kNoFile;
        if (!through->openForUpdating(name.c_str(), &file)) return -1;
        TestRun run(*through);
        errorCode = 0;
        int result = operation(run, file, target, &errorCode);
        through->closeFile(file);
        report += run.text();
        return result;
    }

    TemporaryFolder folder;
    const SystemCalls* through = &kNativeSystemCalls;
    std::string report;
    uint32_t errorCode = 0;
};

}  // namespace

TEST_F(TrackResize, AnExtensionIsOneWriteOfZerosAndACutOneLengthChange) {
    struct Case {
        uint32_t from;
        uint32_t to;
        std::vector<uint64_t> writes;
        int lengthChanges;
    } cases[] = {
        {10000, 10001, {1}, 0},       {10000, 14096, {4096}, 0}, {10000, 14097, {4097}, 0},
        {10000, 10000 + 5000000, {5000000}, 0}, {10000, 10000, {}, 1}, {10000, 0, {}, 1},
        {10000, 9999, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        std::string before = makePatterned("Track-01.iso", c.from);
        FakeSystem system;
        through = &system.calls();
        EXPECT_EQ(resize("Track-01.iso", static_cast<int32_t>(c.to), resizeTrackFile), 1);
        EXPECT_EQ(system.writeSizes, c.writes);
        EXPECT_EQ(system.count(Call::kSetFileLength), c.lengthChanges);
        EXPECT_EQ(system.count(Call::kSeekFile), 0);
        std::string after = readBytes(folder.file("Track-01.iso"));
        ASSERT_EQ(after.size(), c.to);
        size_t kept = c.from < c.to ? c.from : c.to;
        EXPECT_EQ(after.substr(0, kept), before.substr(0, kept));
        EXPECT_EQ(after.substr(kept), std::string(c.to - kept, '\0'));
        EXPECT_EQ(system.count(Call::kCloseFile), 1);
    }
    EXPECT_EQ(report, "");
}

TEST_F(TrackResize, WaveResizeRewritesTheDataSizeThenTheRiffSizeThenTheLength) {
    struct Case {
        uint32_t from;
        std::vector<uint64_t> writes;
    } cases[] = {{700000, {4, 4, 5644}}, {706000, {4, 4}}, {705644, {4, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        std::string before = makePatterned("Track-02.wav", c.from);
        FakeSystem system;
        through = &system.calls();
        std::vector<std::string> headers;  // the header as each write found it
#ifndef _WIN32  // Windows opens without sharing: nobody can look while the resize holds the file
        system.beforeCall = [&](Call call, int) {
            if (call == Call::kWriteAt || call == Call::kWriteRepeatedAt || call == Call::kSetFileLength) {
                headers.push_back(readPrefix(folder.file("Track-02.wav"), 44));
            }
        };
#endif
        EXPECT_EQ(resize("Track-02.wav", 705644, resizeWaveFile), 1);
        EXPECT_EQ(system.writeSizes, c.writes);
        if (!headers.empty()) {
            ASSERT_EQ(headers.size(), 3u);
            EXPECT_EQ(littleEndian32At(headers[1], 40), 705600u) << "the data size comes first";
            EXPECT_EQ(littleEndian32At(headers[1], 4), c.from - 8);
            EXPECT_EQ(littleEndian32At(headers[2], 4), 705636u);
        }
        std::string after = readBytes(folder.file("Track-02.wav"));
        ASSERT_EQ(after.size(), 705644u);
        EXPECT_EQ(littleEndian32At(after, 4), 705636u);
        EXPECT_EQ(littleEndian32At(after, 40), 705600u);
        // Every other header byte and the audio stay as they were.
        EXPECT_EQ(after.substr(8, 32), before.substr(8, 32));
        size_t kept = c.from < 705644 ? c.from : 705644;
        EXPECT_EQ(after.substr(44, kept - 44), before.substr(44, kept - 44));
        EXPECT_EQ(after.substr(kept), std::string(705644 - kept, '\0'));
    }
}

// A failed resize puts the file back as it was: length, size fields and audio.
TEST_F(TrackResize, EveryFailingStepIsReportedOnceAndPutsTheFileBack) {
    const uint32_t disk = diskFullCode();
    struct Case {
        const char* what;
        Call call;
        int failOn;
        bool shortTransfer;
        uint32_t from;
    } cases[] = {
        {"size query", Call::kFileSize, 1, false, 700000},
        {"data size write", Call::kWriteAt, 1, false, 700000},
        {"RIFF size write", Call::kWriteAt, 2, false, 700000},
        {"extension fails at once (disk full)", Call::kWriteRepeatedAt, 1, false, 700000},
        {"extension fails half way (disk full)", Call::kWriteRepeatedAt, 1, true, 700000},
        {"cut", Call::kSetFileLength, 1, false, 706000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        report.clear();
        std::string before = makePatterned("Track-02.wav", c.from);
        FakeSystem system;
        through = &system.calls();
        system.failAt(c.call, c.failOn, disk, c.shortTransfer);
        EXPECT_EQ(resize("Track-02.wav", 705644, resizeWaveFile), 0);
        EXPECT_EQ(errorCode, disk) << "the failed call's code is returned, as told";
        EXPECT_EQ(report, "Error:\tResize operation failed : " + systemText(disk));
        EXPECT_EQ(readBytes(folder.file("Track-02.wav")), before);
        EXPECT_EQ(system.count(Call::kCloseFile), 1);
    }
}

TEST_F(TrackResize, ADiskThatFillsUpLeavesTheDataTrackAsItWas) {
    std::string before = makePatterned("Track-01.iso", 2048);
    FakeSystem system;
    through = &system.calls();
    system.failAt(Call::kWriteRepeatedAt, 1, diskFullCode(), true);
    EXPECT_EQ(resize("Track-01.iso", 2048 * 10, resizeTrackFile), 0);
    EXPECT_EQ(readBytes(folder.file("Track-01.iso")), before);
    EXPECT_EQ(report, "Error:\tResize operation failed : " + systemText(diskFullCode()));
}

TEST_F(TrackResize, ZeroingARangeKeepsTheLengthAndEveryOtherByte) {
    std::string before = makePatterned("Track-02.wav", 10000);
    FileHandle file = kNoFile;
    ASSERT_TRUE(kNativeSystemCalls.openForUpdating("Track-02.wav", &file));
    TestRun run;
    // The end of the range is exclusive: bytes 9000 to 9499 become zero, which makes 500, and byte
    // 9500 keeps its value.
    EXPECT_EQ(zeroFileRange(run, file, 9000, 9500), 1);
    // Must come before the file is read back, since Windows opens it without sharing.
    kNativeSystemCalls.closeFile(file);
    EXPECT_TRUE(run.events().empty());
    std::string after = readBytes(folder.file("Track-02.wav"));
    EXPECT_EQ(after, before.substr(0, 9000) + std::string(500, '\0') + before.substr(9500));
}

TEST_F(TrackResize, AMissingFileIsNotCreatedByTheOpen) {
    // The -1 comes from the helper's failed open, so the operation itself never ran.
    EXPECT_EQ(resize("Track-09.iso", 2048, resizeTrackFile), -1);
    EXPECT_FALSE(fileExists(folder.file("Track-09.iso")));
}

TEST_F(TrackResize, FilesAndTargetsBeyondSigned32BitsAreRefusedUntouched) {
    writeWaveFile(folder.file("Huge.wav"), uint64_t(1) << 31);
    FakeSystem system;
    through = &system.calls();
    EXPECT_EQ(resize("Huge.wav", 705644, resizeWaveFile), 0);
    EXPECT_EQ(errorCode, 0u) << "a refusal is no failed call";
    EXPECT_EQ(report, "Error:\tFiles of 2 GiB or more cannot be resized; the file was left unchanged.\r\n");
    EXPECT_EQ(sizeOf(folder.file("Huge.wav")), uint64_t(1) << 31);
    EXPECT_TRUE(system.writeSizes.empty());

    report.clear();
    makePatterned("Track-02.wav", 1000);
    EXPECT_EQ(resize("Track-02.wav", 43, resizeWaveFile), 0);
    EXPECT_EQ(resize("Track-02.wav", -1, resizeTrackFile), 0);
    EXPECT_EQ(report,
              "Error:\tThe size 43 is outside 44 to 2,147,483,647 bytes; the file was left unchanged.\r\n"
              "Error:\tThe size -1 is outside 0 to 2,147,483,647 bytes; the file was left unchanged.\r\n");
    EXPECT_TRUE(system.writeSizes.empty());
    EXPECT_EQ(sizeOf(folder.file("Track-02.wav")), 1000u);
}
