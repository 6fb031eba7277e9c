// The image readers on sheets whose every track is placed by hand (a pregap
// left at the end of the file before, as some rippers keep it; lines ended by
// CR alone; lower-case commands; a name without quotes), and their faults
// through the fault layer: a sheet, a file's header or a track's bytes that
// cannot be read, and chdman that cannot be started, which leaves no work
// folder behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/chd_image.h"
#include "image/cue_image.h"
#include "image/image_reader.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"

namespace {

struct Placed {
    uint32_t number, address, heldPregap, sectors;
    std::vector<uint32_t> pieces;  // file, sectors of each piece
};

std::vector<Placed> placedOf(const ImageToc& toc) {
    std::vector<Placed> placed;
    for (const ImageTrack& track : toc.tracks) {
        Placed one{track.number, track.address, track.heldPregap, track.sectors, {}};
        for (const TrackPiece& piece : track.pieces) one.pieces.insert(one.pieces.end(), {piece.file, piece.sectors});
        placed.push_back(one);
    }
    return placed;
}

bool operator==(const Placed& one, const Placed& other) {
    return one.number == other.number && one.address == other.address && one.heldPregap == other.heldPregap &&
           one.sectors == other.sectors && one.pieces == other.pieces;
}

std::vector<ImageIssueKind> kindsOf(const ImageToc& toc) {
    std::vector<ImageIssueKind> kinds;
    for (const ImageIssue& issue : toc.issues) kinds.push_back(issue.kind);
    return kinds;
}

void PrintTo(const Placed& placed, std::ostream* out) {
    *out << "track " << placed.number << " at " << placed.address << " held " << placed.heldPregap << " sectors "
         << placed.sectors;
}

}  // namespace

TEST(ImageToc, PlacesEachTrackAsItsSheetLaysItOut) {
    TemporaryFolder folder;
    writeSizedFile(folder.file("one.bin"), 2352 * 400);
    writeSizedFile(folder.file("two words.bin"), 2352 * 300);
    struct Case {
        const char* what;
        std::string sheet;
        std::vector<Placed> placed;
        uint32_t leadOut;
        std::vector<ImageIssueKind> issues;
    };
    std::vector<Case> cases = {
        {"track 2's pregap at the end of the file before",
         "FILE \"one.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n"
         "    INDEX 00 00:04:00\nFILE \"two words.bin\" BINARY\n    INDEX 01 00:00:00\n",
         {{1, 0, 0, 300, {0, 300}}, {2, 400, 100, 300, {0, 100, 1, 300}}},
         700,
         {}},
        {"CR line ends, lower-case commands, a name without quotes, PREGAP and POSTGAP",
         "file two words.bin binary\r  track 01 mode1/2352\r    pregap 00:01:00\r    index 01 00:00:00\r"
         "    postgap 00:00:10\rrem a note\rflags dcp\r",
         {{1, 75, 0, 300, {0, 300}}},
         385,
         {}},
        {"a FILE no track lies in, and a command no sheet knows",
         "\xEF\xBB\xBF" "FILE \"one.bin\" BINARY\nSOMETHING\nFILE \"two words.bin\" BINARY\n  TRACK 01 AUDIO\n"
         "    INDEX 00 00:00:00\n    INDEX 01 00:01:00\n",
         {{1, 75, 75, 225, {1, 300}}},
         300,
         {ImageIssueKind::kUnknownCommand, ImageIssueKind::kFileWithoutTrack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(folder.file("sheet.cue"), c.sheet);
        ImageToc toc = readCueImage(kNativeSystemCalls, folder.file("sheet.cue"));
        EXPECT_EQ(placedOf(toc), c.placed);
        EXPECT_EQ(toc.leadOut, c.leadOut);
        EXPECT_EQ(kindsOf(toc), c.issues);
        EXPECT_TRUE(toc.readable());
    }
}

TEST(ImageToc, TellsEachCallThatFailsWithItsCode) {
    TemporaryFolder folder;
    std::string sectors(2352 * 4, '\0');
    for (size_t k = 0; k < sectors.size(); ++k) sectors[k] = char(k * 13 + 5);
    writeBytes(folder.file("a.bin"), sectors);
    writeBytes(folder.file("t.wav"), std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    writeBytes(folder.file("data.cue"), "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    writeBytes(folder.file("wave.cue"), "FILE \"t.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");

    FakeSystem sheet;
    sheet.failAt(Call::kOpenForReading, 1, accessDeniedCode());
    ImageToc refused = readCueImage(sheet.calls(), folder.file("data.cue"));
    ASSERT_EQ(kindsOf(refused), std::vector<ImageIssueKind>{ImageIssueKind::kCannotRead});
    EXPECT_EQ(refused.issues[0].errorCode, accessDeniedCode());

    FakeSystem header;
    header.failAt(Call::kOpenForReading, 2, accessDeniedCode());
    ImageToc wave = readCueImage(header.calls(), folder.file("wave.cue"));
    ASSERT_EQ(kindsOf(wave), std::vector<ImageIssueKind>{ImageIssueKind::kCannotReadFile});
    EXPECT_EQ(wave.issues[0].errorCode, accessDeniedCode());
    // A file that is no RIFF/WAVE file of CD audio is said to be none.
    EXPECT_EQ(kindsOf(readCueImage(kNativeSystemCalls, folder.file("wave.cue"))),
              std::vector<ImageIssueKind>{ImageIssueKind::kNotCdAudio});

    ImageToc toc = readCueImage(kNativeSystemCalls, folder.file("data.cue"));
    ASSERT_TRUE(toc.readable());
    std::string read(sectors.size(), '\0');
    {
        ImageReader reader(kNativeSystemCalls, toc);
        ASSERT_TRUE(reader.readAudio(0, 4, reinterpret_cast<uint8_t*>(&read[0])));
        EXPECT_EQ(read, sectors);
        EXPECT_FALSE(reader.readAudio(3, 2, reinterpret_cast<uint8_t*>(&read[0])));
        EXPECT_EQ(reader.fault, ImageReadFault::kNotHeld);
        EXPECT_EQ(reader.faultAddress, 4u);
        EXPECT_FALSE(reader.readUserData(0, 1, reinterpret_cast<uint8_t*>(&read[0])));
        EXPECT_EQ(reader.fault, ImageReadFault::kNotData);
    }
    FakeSystem bytes;
    bytes.failAt(Call::kReadFile, 1, diskFullCode());
    ImageReader reader(bytes.calls(), toc);
    EXPECT_FALSE(reader.readRaw(1, 2, reinterpret_cast<uint8_t*>(&read[0])));
    EXPECT_EQ(reader.fault, ImageReadFault::kCannotRead);
    EXPECT_EQ(reader.errorCode, diskFullCode());
    EXPECT_EQ(reader.faultAddress, 1u);
}

TEST(ImageToc, AChdmanThatCannotStartLeavesNoWorkFolder) {
    TemporaryFolder folder;
    writeSizedFile(folder.file("disc.chd"), 1000);
    FakeSystem system;
    system.failAt(Call::kRunProgram, 1, accessDeniedCode());
    {
        ImageReading reading = readChdImage(system.calls(), folder.file("disc.chd"), folder.path());
        ASSERT_EQ(kindsOf(reading.toc), std::vector<ImageIssueKind>{ImageIssueKind::kChdmanCouldNotRun});
        EXPECT_EQ(reading.toc.issues[0].errorCode, accessDeniedCode());
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"disc.chd"});
}
