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
        DatReading reading = readRedumpDat(dat, DatKept::kWhole);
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
        // The DAT itself, whole: its header, and each game with every rom
        // (the sheet too) and every field as the DAT gives them.
        ASSERT_EQ(reading.dat.header.size(), 1u);
        EXPECT_EQ(reading.dat.header[0].tag, "name");
        EXPECT_EQ(reading.dat.header[0].text, "x");
        ASSERT_EQ(reading.dat.games.size(), 2u);
        const DatGame& disc = reading.dat.games[0];
        EXPECT_EQ(disc.name(), "Disc & Co (Japan)");
        ASSERT_EQ(disc.fields.size(), 1u);
        std::vector<std::string> tags;
        for (const DatElement& element : disc.elements) tags.push_back(element.tag);
        bool xmlForm = dat != text;
        std::vector<std::string> wanted = {"rom", "rom", "rom"};
        if (xmlForm) wanted.insert(wanted.begin(), "category");
        EXPECT_EQ(tags, wanted);
        if (xmlForm) {
            EXPECT_EQ(disc.elements[0].text, "Games");
        }
        const DatElement& sheet = disc.elements.back();
        std::vector<std::pair<std::string, std::string>> fields;
        for (const DatField& field : sheet.fields) fields.emplace_back(field.key, field.value);
        EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{
                              {"name", "Disc.cue"}, {"size", "300"}, {"crc", "89abcdef"}, {"md5", "x"}, {"sha1", kSha1}}));
    }
}

// Logiqx XML's text as the form allows it: numeric references to any
// character (written as UTF-8), CDATA, comments, and a declared encoding
// that changes nothing while the text is ASCII.
TEST(RedumpDat, XmlTextIsReadAsXmlHasIt) {
    std::string dat = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<datafile>\n<header>\n"
                      "<name>Set &amp; Co<!-- a comment --></name>\n<clrmamepro forcenodump=\"required\"/>\n"
                      "</header>\n<game name=\"Caf&#233; &#x1F3AE; &#10;Line (Japan)\" id=\"7\">\n"
                      "<description><![CDATA[<Cafe> & ]]>more</description>\n" +
                      xmlRom("Caf (Track 1).bin", 2352) + "</game>\n</datafile>\n";
    DatReading reading = readRedumpDat(dat, DatKept::kWhole);
    ASSERT_EQ(reading.error.kind, DatErrorKind::kNone) << reading.error.line;
    ASSERT_EQ(reading.dat.header.size(), 2u);
    EXPECT_EQ(reading.dat.header[0].text, "Set & Co");
    EXPECT_EQ(reading.dat.header[1].tag, "clrmamepro");
    ASSERT_EQ(reading.dat.header[1].fields.size(), 1u);
    EXPECT_EQ(reading.dat.header[1].fields[0].value, "required");
    ASSERT_EQ(reading.dat.games.size(), 1u);
    const DatGame& game = reading.dat.games[0];
    EXPECT_EQ(game.name(), "Caf\xC3\xA9 \xF0\x9F\x8E\xAE \nLine (Japan)");
    ASSERT_EQ(game.fields.size(), 2u);
    EXPECT_EQ(game.fields[1].key, "id");
    ASSERT_EQ(game.elements.size(), 2u);
    EXPECT_EQ(game.elements[0].text, "<Cafe> & more");
    ASSERT_EQ(reading.entries.size(), 1u);
    EXPECT_EQ(reading.entries[0].name, game.name());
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
        // Where the word stands, not the next word read to find its "(".
        {"a text that is no DAT", "junk\nmore\n", DatErrorKind::kNotAGame, 1, "junk"},
        {"a word whose group opens on a later line", "game (\n\tname \"G\"\n)\nresource\n\n(\n)\n",
         DatErrorKind::kNotAGame, 4, "resource"},
        {"no game in the text form", "clrmamepro (\n\tname \"x\"\n)\n", DatErrorKind::kNoClrmameproGame, 0, ""},
        {"a reference to no character", xmlDat(xmlGame("G&#0;", xmlRom("G.bin", 2352))), DatErrorKind::kUnknownEntity,
         5, "name"},
        {"an entity it cannot read in a text", xmlDat(xmlGame("G", "    <description>&eacute;</description>\n")),
         DatErrorKind::kUnknownEntityInText, 7, ""},
        // What is no DAT's text is named for what it is, not read as one.
        {"a gzip file", std::string("\x1F\x8B\x08\x00\x00\x00", 6) + "x", DatErrorKind::kCompressed, 0, "gzip"},
        {"a zip file", "PK\x03\x04\x14", DatErrorKind::kCompressed, 0, "zip"},
        {"UTF-16 with its byte order mark", std::string("\xFF\xFE<\0?\0x\0", 8), DatErrorKind::kOtherEncoding, 0,
         "UTF-16"},
        {"UTF-16 without one", std::string("\0g\0a\0m\0e", 8), DatErrorKind::kOtherEncoding, 0, "UTF-16"},
        {"a declared encoding with letters beyond ASCII",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<datafile>\n" + xmlGame("Caf\xE9", xmlRom("C.bin", 2352)) +
             "</datafile>\n",
         DatErrorKind::kOtherEncoding, 0, "ISO-8859-1"},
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
// A game is of the disc by its name where the built-in data names the disc,
// never where it names another title's; by its sizes alone only where it
// gives every track and they lie on the disc as redump lays them out (each
// data track's file its pregap and exactly the track's data, the audio files
// the rest). A game of the disc by name keeps what of its files fits.
TEST(RedumpDumps, AGameIsTheDiscsByItsNameOrByItsWholeLayout) {
    constexpr int kRow = 4;
    const std::string own = redumpNameOf(*redumpDiscsOf(kRow).begin());
    DiscLayout title = titleLayout(kRow);
    auto entry = [](const std::string& name, uint32_t game, uint32_t track, uint64_t size) {
        return RedumpEntry{name, name + " (Track " + std::to_string(track) + ").bin", game, track, size, 0, {}};
    };
    auto wholeDump = [&](const std::string& name, uint32_t game) {
        std::vector<RedumpEntry> entries;
        for (uint32_t k = 0; k < title.spans.size(); ++k) {
            entries.push_back(entry(name, game, k + 1, title.fileSizeOf(k)));
        }
        return entries;
    };
    auto withAudioOf = [&](std::vector<RedumpEntry> dump, uint64_t size) {
        for (RedumpEntry& e : dump) {
            if (e.track != 2) e.size = size;
        }
        return dump;
    };
    uint64_t dataSize = title.fileSizeOf(1);
    struct Found {
        bool dataKnown, audioKnown;
        uint64_t dataSize;
    };
    struct Case {
        const char* what;
        std::vector<RedumpEntry> entries;
        std::vector<Found> dumps;
    } cases[] = {
        {"a whole dump of a name nobody knows", wholeDump("Game", 0), {{true, true, dataSize}}},
        {"the same game twice, as two DATs merged list it", [&] {
             std::vector<RedumpEntry> twice = wholeDump("Game", 0), again = wholeDump("Game", 0);
             twice.insert(twice.end(), again.begin(), again.end());
             return twice;
         }(), {{true, true, dataSize}}},
        {"the data track alone, of a name nobody knows", {entry("Game", 0, 2, dataSize)}, {}},
        {"the data track alone, of the title's name", {entry(own, 0, 2, dataSize)}, {{true, false, dataSize}}},
        {"the data track alone, of another name but the title's files' own", [&] {
             RedumpEntry data = entry("A.III. (Japan) (Rev 2)", 0, 2, dataSize);
             data.file = std::string(redumpFileNameOf(*redumpDiscsOf(kRow).begin())) + " (Track 2).bin";
             return std::vector<RedumpEntry>{data};
         }(), {{true, false, dataSize}}},
        {"audio files of a sector each, of a name nobody knows", withAudioOf(wholeDump("Game", 0), 2352), {}},
        {"audio files of a sector each, of the title's name: the data track is kept",
         withAudioOf(wholeDump(own, 0), 2352), {{true, false, dataSize}}},
        {"audio files of no bytes, of the title's name", withAudioOf(wholeDump(own, 0), 0), {{true, false, dataSize}}},
        {"a whole dump under another title's name", wholeDump("Bikini Girls (USA)", 0), {}},
        // A data track's file may hold a pregap of another length, but never
        // less than all the track's data, nor part of a sector: it is no file
        // of this disc, though the game by its name is.
        {"a data track one sector short of its data", {entry(own, 0, 2, dataSize - 226 * 2352)},
         {{false, false, dataSize - 226 * 2352}}},
        {"a data track's file of part of a sector more", {entry(own, 0, 2, dataSize + 1)}, {{false, false, dataSize + 1}}},
        {"a track the disc does not have", [&] {
             std::vector<RedumpEntry> dump = wholeDump(own, 0);
             dump.push_back(entry(own, 0, 7, 2352 * 100));
             return dump;
         }(), {}},
        {"a second dump whose data track holds a pregap of 231 sectors", [&] {
             std::vector<RedumpEntry> both = wholeDump(own, 0);
             both.push_back(entry(own + " (Rev 1)", 1, 2, dataSize + 6 * 2352));
             both.back().file = own + " (Track 2).bin";  // its files bear the title's name
             return both;
         }(), {{true, true, dataSize}, {true, false, dataSize + 6 * 2352}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RedumpDump> dumps = dumpsOfDisc(kRow, c.entries);
        ASSERT_EQ(dumps.size(), c.dumps.size());
        for (size_t d = 0; d < dumps.size(); ++d) {
            EXPECT_EQ(dumps[d].dataKnown, c.dumps[d].dataKnown);
            EXPECT_EQ(dumps[d].audioKnown, c.dumps[d].audioKnown);
            ASSERT_EQ(dumps[d].tracks.size(), 6u);
            ASSERT_NE(dumps[d].tracks[1], nullptr);
            EXPECT_EQ(dumps[d].tracks[1]->size, c.dumps[d].dataSize);
            if (dumps[d].dataKnown) {
                EXPECT_EQ(dumps[d].layout.fileSizeOf(1), c.dumps[d].dataSize);
            }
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
