// The built-in table must hold every property the readers of the table rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

namespace {

// Writes a row as text so that one string comparison covers each track's kind, size and order: A
// for audio or D for data, then the byte size, with one space between tracks. Row 26 gives
// "D9205760". The loop ends at the summary's trackCount, so a wrong count shows up as missing or
// extra entries.
std::string tracksOf(int row) {
    std::string text;
    TitleSummary summary = summarizeTitle(row);
    for (uint32_t slot = 0; slot < summary.trackCount; ++slot) {
        const TrackSpec& track = titleTable[row].tracks[slot];
        text += (slot ? " " : "") + std::string(track.isAudio ? "A" : "D") + std::to_string(track.byteSize);
    }
    return text;
}

// Compares unsigned bytes with ASCII letters folded to lower case, so 0xE9 (233) sorts after 'z'
// (122). The scan's compareNamesNoCase reads bytes as signed and puts 0xE9 first, so the two
// orders must not be exchanged.
int compareFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        // Equal bytes end the loop only when both are the terminator. If one string is a prefix of
        // the other, its 0 meets a larger byte and it comes first, so neither string is read past
        // its end.
        if (ca != cb || ca == 0) return ca < cb ? -1 : (ca > cb ? 1 : 0);
    }
}

}  // namespace

TEST(TitleTable, FixedRowsHoldTheirKnownTracksAndTotals) {
    struct Case {
        int row;
        const char* title;
        uint32_t count;
        // The sum of the row's track sizes, as for row 300: 128595644 + 14676524 + 31340444 =
        // 174612612.
        uint32_t total;
    } cases[] = {
        {0, "1552 Tenka Tairan (J)", 28, 626811128u},
        {26, "Bikini Girls (U)", 1, 9205760u},
        {173, "Implode (U)", 10, 299977292u},
        {300, "Princess Maker I - Drama CD Audio (J)", 3, 174612612u},
        {500, "Zero Wing (J)", 28, 447556024u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_STREQ(titleOf(c.row), c.title);
        TitleSummary summary = summarizeTitle(c.row);
        EXPECT_EQ(summary.trackCount, c.count);
        EXPECT_EQ(summary.totalSize, c.total);
    }
    EXPECT_EQ(tracksOf(26), "D9205760");
    EXPECT_EQ(tracksOf(173),
              "D1470464 A2751884 A38455244 A39062060 A39640652 A38455244 A39513644 A31714412 A35632844 A33280844");
    EXPECT_EQ(tracksOf(300), "A128595644 A14676524 A31340444");
    EXPECT_EQ(tracksOf(500),
              "A7914524 D2545664 A45934604 A36931148 A32391788 A36667724 A36799436 A43615532 A35621084 "
              "A34080524 A34981340 A39567740 A5277932 A2606060 A2196812 A4047836 A6096428 A1886348 A4506476 "
              "A5948252 A2885948 A4454732 A2213276 A2229740 A3147020 A4605260 A6162284 D2240512");
}

TEST(TitleTable, EveryRowKeepsTheSizeFormsRangesAndCounts) {
    int rowsWith99 = 0, audioFirst = 0, dataFirst = 0, singleData = 0, noData = 0;
    for (int row = 0; row < kTitleCount; ++row) {
        SCOPED_TRACE(row);
        TitleSummary summary = summarizeTitle(row);
        ASSERT_GE(summary.trackCount, 1u);
        ASSERT_LE(summary.trackCount, 99u);
        // Summed in 64 bits, so a summary total that had wrapped at 32 bits would differ from it.
        uint64_t total = 0;
        bool hasData = false;
        // Visits the unused slots too. They must be zero in both fields, because a leftover value
        // behind the last track would mislead a reader that looks for the end of the row.
        for (int slot = 0; slot < kMaxTracks; ++slot) {
            const TrackSpec& track = titleTable[row].tracks[slot];
            if (static_cast<uint32_t>(slot) >= summary.trackCount) {
                EXPECT_EQ(track.isAudio, 0);
                EXPECT_EQ(track.byteSize, 0u);
                continue;
            }
            total += track.byteSize;
            ASSERT_LE(track.isAudio, 1);
            if (track.isAudio) {
                // An audio size is a 44-byte WAV header plus whole CD sectors of 2352 bytes. The
                // lower limit fits this form: 705644 = 44 + 300 * 2352.
                EXPECT_EQ((track.byteSize - 44) % 2352, 0u);
                EXPECT_GE(track.byteSize, 705644u);
                EXPECT_LE(track.byteSize, 326996252u);
            } else {
                hasData = true;
                // Data tracks have no header and hold whole 2048-byte sectors; the smallest,
                // 632832, is 309 of them.
                EXPECT_EQ(track.byteSize % 2048, 0u);
                EXPECT_GE(track.byteSize, 632832u);
                EXPECT_LE(track.byteSize, 665186304u);
            }
        }
        EXPECT_EQ(total, summary.totalSize);  // no wrap for table data
        EXPECT_GE(total, 2406400u);
        EXPECT_LE(total, 770136416u);
        rowsWith99 += summary.trackCount == 99;
        (titleTable[row].tracks[0].isAudio ? audioFirst : dataFirst) += 1;
        singleData += summary.trackCount == 1 && !titleTable[row].tracks[0].isAudio;
        noData += !hasData;
    }
    EXPECT_EQ(rowsWith99, 2);
    // Each row adds to exactly one of these two counters, so together they give the number of
    // rows: 482 + 19 = 501. The region marks below add up to the same number, 450 + 51.
    EXPECT_EQ(audioFirst, 482);
    EXPECT_EQ(dataFirst, 19);
    EXPECT_EQ(singleData, 7);
    EXPECT_EQ(noData, 2);
}

TEST(TitleTable, TitlesAreUniqueSafeFileNamesWithARegionMark) {
    // Leaves out the characters that Windows refuses in file names, such as the slash, colon,
    // asterisk and question mark. The four high bytes are single-byte characters, so a title is
    // not valid UTF-8 where they occur.
    const std::string allowed =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !%&'(),-.[]{}\xE9\xB2\xB3\xBD";
    std::set<std::string> seen;
    int japanese = 0, american = 0, nonAscii = 0, percent = 0;
    std::string highBytesUsed;
    for (int row = 0; row < kTitleCount; ++row) {
        SCOPED_TRACE(row);
        std::string title = titleOf(row);
        EXPECT_TRUE(seen.insert(title).second);
        EXPECT_GE(title.size(), 8u);
        EXPECT_LE(title.size(), 70u);
        EXPECT_NE(title.front(), ' ');
        EXPECT_NE(title.back(), ' ');
        EXPECT_EQ(title.find_first_not_of(allowed), std::string::npos);
        for (char c : title) {
            // The cast is needed where char is signed: 0xE9 would be negative there and never
            // reach 0x80. Each high byte is collected once, so the sorted result can be compared
            // with a fixed string.
            if (static_cast<unsigned char>(c) >= 0x80 && highBytesUsed.find(c) == std::string::npos) highBytesUsed += c;
        }
        std::string mark = title.substr(title.size() - 4);
        japanese += mark == " (J)";
        american += mark == " (U)";
        nonAscii += title.find_first_of("\xE9\xB2\xB3\xBD") != std::string::npos;
        percent += title.find('%') != std::string::npos;
    }
    EXPECT_EQ(japanese, 450);
    EXPECT_EQ(american, 51);
    EXPECT_EQ(nonAscii, 16);
    // One title holds a percent sign, so a title must not be used as a printf format itself.
    EXPECT_EQ(percent, 1);
    std::sort(highBytesUsed.begin(), highBytesUsed.end());
    EXPECT_EQ(highBytesUsed, "\xB2\xB3\xBD\xE9");  // every one of the four is used
}

TEST(TitleTable, RowsAscendByFoldedTitleExceptTheTwoEditions) {
    for (int row = 1; row < kTitleCount; ++row) {
        SCOPED_TRACE(row);
        int order = compareFolded(titleOf(row - 1), titleOf(row));
        // Row 352 sorts before row 351, so a binary search by folded title cannot be relied on
        // across the whole table. Elsewhere the order is strict, which also rules out neighbours
        // that differ only in letter case.
        if (row == 352) {
            EXPECT_GT(order, 0);
        } else {
            EXPECT_LT(order, 0);
        }
    }
}

TEST(TitleTable, NinetyNineTrackRowsEndAtSlot98) {
    int found = 0;
    for (int row = 0; row < kTitleCount; ++row) {
        if (summarizeTitle(row).trackCount != 99) continue;
        ++found;
        EXPECT_NE(titleTable[row].tracks[98].byteSize, 0u);
        // The empty slot behind the 99th track lets a walk that stops at a zero size end inside
        // the array even for the longest rows.
        EXPECT_EQ(titleTable[row].tracks[99].byteSize, 0u);
    }
    EXPECT_EQ(found, 2);
}

// Three discs start their first track after address 0; the lead-in is data of
// the table.
TEST(TitleTable, ThreeDiscsHaveALeadIn) {
    std::vector<std::pair<int, int>> leadIns;
    for (int row = 0; row < kTitleCount; ++row) {
        // Collects each row with a lead-in in row order, so the comparison fails for a lost or
        // changed value and also for a lead-in that turns up in another row.
        if (titleTable[row].leadInSectors != 0) leadIns.push_back({row, titleTable[row].leadInSectors});
    }
    EXPECT_EQ(leadIns, (std::vector<std::pair<int, int>>{{173, 225}, {253, 225}, {467, 37}}));
}
