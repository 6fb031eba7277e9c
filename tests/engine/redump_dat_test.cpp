// redump's DAT files read in both of their forms, what is wrong with a bad
// one said with its line, and the dumps among the entries that fit a disc,
// found from their sizes alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/redump_table.h"
#include "catalogue/title_table.h"
#include "disc/disc_layout.h"
#include "support/title_sets.h"
#include "verify/redump_dat.h"
#include "verify/redump_dumps.h"

namespace {

const char kSha1[] = "00112233445566778899aabbccddeeff00112233";

std::string xmlRom(const std::string& name, const std::string& size, const char* crc = "89abcdef") {
    return "    <rom name=\"" + name + "\" size=\"" + size + "\" crc=\"" + crc + "\" md5=\"x\" sha1=\"" + kSha1 +
           "\"/>\n";
}

std::string xmlRom(const std::string& name, uint64_t size, const char* crc = "89abcdef") {
    return xmlRom(name, std::to_string(size), crc);
}

std::string xmlGame(const std::string& name, const std::string& roms) {
    return "  <game name=\"" + name + "\">\n    <category>Games</category>\n" + roms + "  </game>\n";
}

std::string xmlDat(const std::string& games) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile>\n<datafile>\n  <header><name>x</name></header>\n" + games +
           "</datafile>\n";
}

}  // namespace

TEST(RedumpDat, BothFormsGiveTheSameEntries) {
    std::string xml = xmlDat(xmlGame("Disc &amp; Co (Japan)", xmlRom("Disc (Track 1).bin", 2352 * 10) +
                                                                  xmlRom("Disc (Track 2).bin", 2352 * 20) +
                                                                  xmlRom("Disc.cue", 300)) +
                             xmlGame("One (USA)", xmlRom("One.bin", 2352 * 5, "0000000A")));
    std::string text =
        "clrmamepro (\n\tname \"x\"\n)\n\ngame (\n\tname \"Disc & Co (Japan)\"\n"
        "\trom ( name \"Disc (Track 1).bin\" size 23520 crc 89abcdef md5 x sha1 " + std::string(kSha1) + " )\n"
        "\trom ( name \"Disc (Track 2).bin\" size 47040 crc 89abcdef md5 x sha1 " + kSha1 + " )\n"
        "\trom ( name \"Disc.cue\" size 300 crc 89abcdef md5 x sha1 " + kSha1 + " )\n)\n"
        "game (\n\tname \"One (USA)\"\n\trom ( name \"One.bin\" size 11760 crc 0000000A sha1 " + kSha1 + " )\n)\n";
    for (const std::string& dat : {xml, "\xEF\xBB\xBF" + xml, text}) {
        DatReading reading = readRedumpDat(dat);
        ASSERT_EQ(reading.error.kind, DatErrorKind::kNone);
        ASSERT_EQ(reading.entries.size(), 3u) << "the sheet is no track";
        const RedumpEntry& second = reading.entries[1];
        EXPECT_EQ(second.name, "Disc & Co (Japan)");
        EXPECT_EQ(second.game, 0u);
        EXPECT_EQ(second.track, 2u);
        EXPECT_EQ(second.size, 47040u);
        EXPECT_EQ(second.crc32, 0x89ABCDEFu);
        EXPECT_EQ(second.sha1[0], 0x00);
        EXPECT_EQ(second.sha1[19], 0x33);
        // A disc of one track names its file without "(Track N)".
        EXPECT_EQ(reading.entries[2].track, 1u);
        EXPECT_EQ(reading.entries[2].game, 1u);
        EXPECT_EQ(reading.entries[2].crc32, 10u);
    }
}

TEST(RedumpDat, ABadDatIsRefusedWithWhatAndWhere) {
    struct Case {
        const char* what;
        std::string dat;
        DatErrorKind kind;
        uint32_t line;
        std::string value;
    } cases[] = {
        // The rom is on line 7, after the declaration, the document type,
        // the datafile, its header, the game and its category.
        {"a size that is no number", xmlDat(xmlGame("G", xmlRom("G.bin", "2352x"))), DatErrorKind::kNoTrackSize, 7,
         "2352x"},
        {"a track larger than a CD", xmlDat(xmlGame("G", xmlRom("G.bin", 99ull * 60 * 75 * 2352 + 1))),
         DatErrorKind::kNoTrackSize, 7, std::to_string(99ull * 60 * 75 * 2352 + 1)},
        {"a crc of seven digits", xmlDat(xmlGame("G", xmlRom("G.bin", 2352, "1234567"))), DatErrorKind::kCrcNotHex, 7,
         "1234567"},
        {"a game cut short after its rom", [] {
             std::string dat = xmlDat(xmlGame("G", xmlRom("G.bin", 2352)));
             return dat.substr(0, dat.find("  </game>"));
         }(), DatErrorKind::kGameNotClosed, 8, ""},
        {"no game at all", xmlDat(""), DatErrorKind::kNoXmlGame, 0, ""},
        {"a quoted text open at its line's end", "game (\n\tname \"G\n)\n", DatErrorKind::kQuotedTextOpen, 2, ""},
        {"a rom without its sha1", "game (\n\tname \"G\"\n\trom ( name \"G.bin\" size 2352 crc 01234567 )\n)\n",
         DatErrorKind::kRomNotWhole, 3, ""},
        {"a word where a game starts", "game (\n\tname \"G\"\n)\nresource (\n)\n", DatErrorKind::kNotAGame, 4,
         "resource"},
        {"no game in the text form", "clrmamepro (\n\tname \"x\"\n)\n", DatErrorKind::kNoClrmameproGame, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatReading reading = readRedumpDat(c.dat);
        EXPECT_EQ(reading.error.kind, c.kind);
        if (c.line != 0) {
            EXPECT_EQ(reading.error.line, c.line);
        }
        EXPECT_EQ(reading.error.value, c.value);
        EXPECT_TRUE(reading.entries.empty()) << "a refused DAT gives no entries";
    }
}

// Row 4, "A. III (J)": an audio track, a data track, then four audio tracks.
// A dump is of its disc when its files lie on the disc as redump lays them
// out: each data track's file holds its pregap and exactly the track's data,
// and the audio files, where given, fill the rest.
TEST(RedumpDumps, ADumpFitsADiscByItsFilesSizesAlone) {
    constexpr int kRow = 4;
    DiscLayout title = titleLayout(kRow);
    auto entry = [](uint32_t game, uint32_t track, uint64_t size) {
        return RedumpEntry{"Game " + std::to_string(game), "", game, track, size, 0, {}};
    };
    auto wholeDump = [&](uint32_t game) {
        std::vector<RedumpEntry> entries;
        for (uint32_t k = 0; k < title.spans.size(); ++k) entries.push_back(entry(game, k + 1, title.fileSizeOf(k)));
        return entries;
    };
    uint64_t dataSize = title.fileSizeOf(1);
    struct Case {
        const char* what;
        std::vector<RedumpEntry> entries;
        std::vector<bool> audioKnown;  // one a dump found
        std::vector<uint64_t> dataSizes;
    } cases[] = {
        {"a whole dump", wholeDump(0), {true}, {dataSize}},
        {"the same game twice, as two DATs merged list it", [&] {
             std::vector<RedumpEntry> twice = wholeDump(0), again = wholeDump(0);
             twice.insert(twice.end(), again.begin(), again.end());
             return twice;
         }(), {true}, {dataSize}},
        {"the data track alone", {entry(0, 2, dataSize)}, {false}, {dataSize}},
        {"audio files of a sector each: the data track is kept", [&] {
             std::vector<RedumpEntry> dump = wholeDump(0);
             for (RedumpEntry& e : dump) {
                 if (e.track != 2) e.size = 2352;
             }
             return dump;
         }(), {false}, {dataSize}},
        // A data track's file may hold a pregap of another length, but never
        // less than all the track's data, nor part of a sector.
        {"a data track one sector short of its data", {entry(0, 2, dataSize - 226 * 2352)}, {}, {}},
        {"a data track's file of part of a sector more", {entry(0, 2, dataSize + 1)}, {}, {}},
        {"a track the disc does not have", [&] {
             std::vector<RedumpEntry> dump = wholeDump(0);
             dump.push_back(entry(0, 7, 2352 * 100));
             return dump;
         }(), {}, {}},
        {"a second dump whose data track holds a pregap of 231 sectors", [&] {
             std::vector<RedumpEntry> both = wholeDump(0);
             both.push_back(entry(1, 2, dataSize + 6 * 2352));
             return both;
         }(), {true, false}, {dataSize, dataSize + 6 * 2352}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RedumpDump> dumps = dumpsOfDisc(kRow, c.entries);
        ASSERT_EQ(dumps.size(), c.audioKnown.size());
        for (size_t d = 0; d < dumps.size(); ++d) {
            EXPECT_EQ(dumps[d].audioKnown, c.audioKnown[d]);
            ASSERT_EQ(dumps[d].tracks.size(), 6u);
            ASSERT_NE(dumps[d].tracks[1], nullptr);
            EXPECT_EQ(dumps[d].tracks[1]->size, c.dataSizes[d]);
            EXPECT_EQ(dumps[d].layout.fileSizeOf(1), c.dataSizes[d]);
            // Every track still starts where the table of contents has it.
            for (uint32_t k = 0; k < 6; ++k) {
                EXPECT_EQ(dumps[d].layout.spans[k].fileStart + dumps[d].layout.pregapOf(k), trackStart(kRow, k));
            }
        }
    }
}

// Fighting Street (U): redump's data track file holds a pregap of 230 sectors
// and all but the ISO's last sector, which opens track 3's file, as its sheet
// shows. A DAT that gives that file's size alone (a DAT of data tracks) lays
// it out as the built-in data knows it; any other file of that size holds all
// the ISO's sectors and a pregap of 229, and a DAT that gives every track
// places the file by its audio files' sizes.
TEST(RedumpDumps, AFileTheBuiltInDataKnowsKeepsItsLayout) {
    constexpr int kRow = 119;
    const RedumpDisc* street = redumpDiscNamed("Fighting Street (USA)");
    ASSERT_NE(street, nullptr);
    uint32_t start = trackStart(kRow, 1), iso = trackSectors(titleTable[kRow].tracks[1]);
    RedumpEntry known{"Fighting Street (USA)", "", 0, 2, street->size, street->crc32, {}};
    std::copy(street->sha1, street->sha1 + 20, known.sha1);
    RedumpEntry other = known;
    other.sha1[0] ^= 1;
    DiscLayout built = titleLayout(kRow);
    std::vector<RedumpEntry> everyTrack;
    for (uint32_t k = 0; k < built.spans.size(); ++k) {
        RedumpEntry file = other;
        file.track = k + 1;
        file.size = built.fileSizeOf(k);
        if (k != 25) everyTrack.push_back(file);  // redump's DAT gives the second data track too; none needed
    }
    struct Case {
        const char* what;
        std::vector<RedumpEntry> entries;
        uint32_t pregap, fileEnd, nextPregap;
    } cases[] = {
        {"the built-in file, by its size alone", {known}, 230, start + iso - 1, 151},
        {"another file of its size", {other}, 229, start + iso, 150},
        {"another file among every track's", everyTrack, 230, start + iso - 1, 151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RedumpDump> dumps = dumpsOfDisc(kRow, c.entries);
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(dumps[0].layout.pregapOf(1), c.pregap);
        EXPECT_EQ(dumps[0].layout.spans[1].fileEnd, c.fileEnd);
        EXPECT_EQ(dumps[0].layout.pregapOf(2), c.nextPregap);
        EXPECT_EQ(dumps[0].layout.fileSizeOf(1), street->size);
    }
}
