// The layout and sheet an export writes are redump's: for every sheet of
// redump's list of every track whose disc maps to a title, the sheet this
// program writes for that disc's layout has the list's SHA-1 exactly where
// the generator, reading the same facts its own way, reproduced it, and
// never where it did not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "disc/disc_layout.h"
#include "export/cue_sheet.h"
#include "platform/sha1.h"

namespace {

bool hasSha1(const std::string& text, const uint8_t expected[kSha1Size]) {
    Sha1 sha1;
    sha1.update(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    uint8_t digest[kSha1Size];
    sha1.finish(digest);
    return std::memcmp(digest, expected, kSha1Size) == 0;
}

// The disc's layout from its facts: its data track's file at the dump's
// size, its other data tracks after audio holding their pregap.
DiscLayout layoutOfDump(const RedumpDisc& disc) {
    const TitleRecord& record = titleTable[disc.row];
    uint32_t count = summarizeTitle(disc.row).trackCount;
    std::vector<KnownFile> known(count);
    for (uint32_t k = 1; k < count; ++k) {
        if (record.tracks[k].isAudio == 0 && record.tracks[k - 1].isAudio != 0) {
            known[k] = KnownFile{true, uint64_t(disc.laterPregap + trackSectors(record.tracks[k])) * 2352,
                                 PregapForm::kMode1};
        }
    }
    known[disc.track - 1] = KnownFile{true, disc.size, PregapForm::kMode1};
    DiscLayout layout{disc.row, {}};
    EXPECT_TRUE(layoutOfDisc(disc.row, known, &layout)) << redumpNameOf(disc);
    return layout;
}

std::string sheetOf(const RedumpDisc& disc, const char* fileName, bool catalogLine) {
    DiscLayout layout = layoutOfDump(disc);
    return cueSheetText(layout, binFileNames(fileName, summarizeTitle(disc.row).trackCount, BinFiles::kOnePerTrack),
                        catalogLine);
}

TEST(RedumpSheets, EverySheetTheGeneratorReproducesThisProgramWritesByteForByte) {
    ASSERT_GT(redumpSheetCount, 400u);
    uint32_t reproduced = 0;
    for (uint32_t i = 0; i < redumpSheetCount; ++i) {
        const RedumpSheet& sheet = redumpSheets[i];
        const RedumpDisc& disc = redumpDiscs[sheet.disc];
        bool same = hasSha1(sheetOf(disc, redumpNames + sheet.fileNameOffset, sheet.catalogLine), sheet.sha1);
        EXPECT_EQ(same, sheet.reproduced) << redumpNames + sheet.fileNameOffset;
        reproduced += same ? 1 : 0;
    }
    std::printf("%u of %u sheets of mapped discs reproduced\n", reproduced, redumpSheetCount);
}

// Without a DAT the export takes the layout of the title's first dump: its
// sheet, as exported, is redump's too.
TEST(RedumpSheets, WithoutADatTheTitlesFirstDumpsSheetIsWritten) {
    for (uint32_t i = 0; i < redumpSheetCount; ++i) {
        const RedumpSheet& sheet = redumpSheets[i];
        const RedumpDisc& disc = redumpDiscs[sheet.disc];
        if (!sheet.reproduced || &disc != redumpDiscsOf(disc.row).begin()) continue;
        DiscLayout layout = titleLayout(disc.row);
        std::string text = cueSheetText(
            layout, binFileNames(redumpNames + sheet.fileNameOffset, summarizeTitle(disc.row).trackCount,
                                 BinFiles::kOnePerTrack),
            sheet.catalogLine);
        EXPECT_TRUE(hasSha1(text, sheet.sha1)) << redumpNames + sheet.fileNameOffset;
    }
}

const RedumpDisc& discNamed(const char* name) {
    const RedumpDisc* disc = redumpDiscNamed(name);
    EXPECT_NE(disc, nullptr) << name;
    return *disc;
}

// Read off redump's list by hand: a disc of one track is "NAME.bin", and its
// sheet begins with the catalog line; a disc whose data tracks hold a
// 150-sector pregap holds it before every data track after audio, and the
// audio track before such a track keeps the rest of the 225-sector gap.
TEST(RedumpSheets, SheetsReadOffTheListByHand) {
    const RedumpDisc& addams = discNamed("Addams Family, The (USA)");
    EXPECT_TRUE(addams.catalogLine);
    EXPECT_EQ(sheetOf(addams, redumpFileNameOf(addams), addams.catalogLine),
              "CATALOG 0000000000000\r\n"
              "FILE \"Addams Family, The (USA).bin\" BINARY\r\n"
              "  TRACK 01 MODE1/2352\r\n"
              "    INDEX 01 00:00:00\r\n");

    const RedumpDisc& doraemon = discNamed("Doraemon - Nobita no Dorabian Night (Japan)");
    DiscLayout layout = titleLayout(doraemon.row);
    ASSERT_EQ(layout.spans.size(), 37u);
    EXPECT_EQ(layout.fileSizeOf(35), 884352u);
    EXPECT_EQ(layout.pregapOf(36), 150u);
    std::string text = cueSheetText(layout, binFileNames("D", 37, BinFiles::kOnePerTrack), false);
    EXPECT_NE(text.find("FILE \"D (Track 37).bin\" BINARY\r\n"
                        "  TRACK 37 MODE1/2352\r\n"
                        "    INDEX 00 00:00:00\r\n"
                        "    INDEX 01 00:02:00\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("CATALOG"), std::string::npos);

    // Two data tracks, two pregaps: the first holds 231 sectors, six more
    // than the gap, which the audio track before it lacks; the last, the
    // table's 225.
    const RedumpDisc& psychic = discNamed("Psychic Storm (Japan)");
    DiscLayout storm = titleLayout(psychic.row);
    ASSERT_EQ(storm.spans.size(), 25u);
    EXPECT_EQ(storm.pregapOf(1), 231u);
    EXPECT_EQ(storm.pregapOf(24), 225u);
    EXPECT_EQ(storm.sectorsOf(0), trackSectors(titleTable[psychic.row].tracks[0]) - 6);
}

// The files' names as redump's list has them, "(Unl)" included, which the
// DAT's name of the disc lacks.
TEST(RedumpSheets, FilesAreNamedAsRedumpsFiles) {
    const RedumpDisc& pachinko = discNamed("CD Bishoujo Pachinko - Kyuuma Yon Shimai (Japan)");
    EXPECT_STREQ(redumpFileNameOf(pachinko), "CD Bishoujo Pachinko - Kyuuma Yon Shimai (Japan) (Unl)");
    std::vector<std::string> names = binFileNames("N", 9, BinFiles::kOnePerTrack);
    EXPECT_EQ(names.front(), "N (Track 1).bin");
    EXPECT_EQ(binFileNames("N", 10, BinFiles::kOnePerTrack)[9], "N (Track 10).bin");
    EXPECT_EQ(binFileNames("N", 10, BinFiles::kOneForTheDisc), std::vector<std::string>{"N.bin"});
    EXPECT_EQ(binFileNames("N", 1, BinFiles::kOnePerTrack), std::vector<std::string>{"N.bin"});
}

}  // namespace
