// The layout and sheet an export writes are redump's: for every sheet of
// redump's list of every track whose disc has a row, the sheet this program
// writes for that disc's layout, as verify and export find it from the
// disc's built-in files, has the list's SHA-1 exactly where the generator,
// reading the same facts its own way, reproduced it, and never where it did
// not.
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
#include "verify/redump_dumps.h"
#include "verify/redump_entry.h"

namespace {

bool hasSha1(const std::string& text, const uint8_t expected[kSha1Size]) {
    Sha1 sha1;
    sha1.update(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    uint8_t digest[kSha1Size];
    sha1.finish(digest);
    return std::memcmp(digest, expected, kSha1Size) == 0;
}

// The disc's layout as verify and export find it: its dump among the
// built-in dumps of its row, laid out by its files' sizes and pregap.
DiscLayout layoutOfDump(const RedumpDisc& disc) {
    for (const RedumpDump& dump : dumpsOfDisc(disc.row, builtInRedumpEntries(disc.row))) {
        if (dump.name == redumpNameOf(disc)) return dump.layout;
    }
    ADD_FAILURE() << redumpNameOf(disc) << " is no dump of row " << disc.row;
    return titleLayout(disc.row);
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

// Layouts the table of contents does not give, each read off its sheet's
// SHA-1 and the DAT's size: a data track whose file ends before its ISO's
// last sector, which opens the next file (Fighting Street: a pregap of 230,
// then 151 before track 3); an audio track whose pregap holds 1,024 of the
// ISO's sectors (Hawk F-123: INDEX 01 at 00:15:49); audio tracks of a
// 2-second pregap each (Implode).
TEST(RedumpSheets, LayoutsTheTableOfContentsDoesNotGive) {
    const RedumpDisc& street = discNamed("Fighting Street (USA)");
    DiscLayout fighting = titleLayout(street.row);
    uint32_t iso = trackSectors(titleTable[street.row].tracks[1]);
    EXPECT_EQ(fighting.pregapOf(1), 230u);
    EXPECT_EQ(fighting.pregapOf(2), 151u);
    EXPECT_EQ(fighting.spans[1].fileEnd, trackStart(street.row, 1) + iso - 1);
    EXPECT_EQ(fighting.fileSizeOf(1), street.size);
    EXPECT_EQ(street.size, (230u + iso - 1) * 2352u);

    const RedumpDisc& hawk = discNamed("Hawk F-123 (Japan)");
    DiscLayout f123 = titleLayout(hawk.row);
    EXPECT_EQ(f123.pregapOf(2), 1174u);
    std::string text = cueSheetText(f123, binFileNames("H", 28, BinFiles::kOnePerTrack), false);
    EXPECT_NE(text.find("  TRACK 03 AUDIO\r\n    INDEX 00 00:00:00\r\n    INDEX 01 00:15:49\r\n"), std::string::npos);

    const RedumpDisc& implode = discNamed("Implode (USA)");
    DiscLayout ten = titleLayout(implode.row);
    EXPECT_EQ(ten.pregapOf(0), 225u);
    for (uint32_t k = 1; k < 10; ++k) EXPECT_EQ(ten.pregapOf(k), 150u) << "track " << k + 1;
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
