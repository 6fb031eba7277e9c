/*
 * Checks the order in which track files are sorted by name, and the name comparison by itself. The
 * sorting tests pass through one helper that fills an array of TrackFile, sorts it in place and
 * returns the names, using each size as a tag to prove that name and size move together. The
 * comparison folds ASCII letters to lower case and reads bytes as signed, which explains the less
 * obvious expected orders. The last test repeats the sort on 200000 names in three listing orders.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scan/track_order.h"

namespace {

std::vector<std::string> sorted(const std::vector<std::string>& names) {
    std::vector<TrackFile> files(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // The copy has no length check, so a test name and its terminator must fit into
        // TrackFile's name array.
        std::strcpy(files[i].name, names[i].c_str());
        // The size holds the file's index in the input, so after the sort names[file.size] must
        // still be the name beside it.
        files[i].size = static_cast<uint32_t>(i);
    }
    // The last argument is the index of the last file, not the count: one file gives the range 0
    // to 0.
    sortTrackFiles(files.data(), 0, static_cast<int32_t>(files.size()) - 1);
    std::vector<std::string> result;
    for (const TrackFile& file : files) {
        result.push_back(file.name);
        EXPECT_EQ(names[file.size], file.name) << "a size left its name";
    }
    return result;
}

using Names = std::vector<std::string>;

}  // namespace

// As signed bytes 0xE9 is -23, below the full stop at 46, and 0xB2 is -78, even below the
// terminator, so "Track\xB2" comes before "Track". The underscore (95) comes before letters
// because they fold to lower case, from 97 up.
TEST(TrackOrder, NamesSortAsTheUsersTrackOrder) {
    struct Case {
        const char* what;
        Names found;
        Names ordered;
    } cases[] = {
        {"letter case is ignored", {"Track-01.iso", "TRACK-03.iso", "track-02.WAV"},
         {"Track-01.iso", "track-02.WAV", "TRACK-03.iso"}},
        {"underscore before letters", {"TrackB.wav", "Track_2.wav"}, {"Track_2.wav", "TrackB.wav"}},
        {"byte 0xE9 before the full stop", {"Track-01.wav", "Track-01\xE9.wav"}, {"Track-01\xE9.wav", "Track-01.wav"}},
        {"a prefix first", {"Track-10", "Track-1"}, {"Track-1", "Track-10"}},
        {"unless the longer name goes on with a high byte", {"Track", "Track\xB2"}, {"Track\xB2", "Track"}},
        {"ISO files found first end up in track order",
         {"Track-02.iso", "Track-12.iso", "Track-01.wav", "Track-11.wav", "Track-03.wav", "Track-10.wav",
          "Track-04.wav", "Track-09.wav", "Track-05.wav", "Track-08.wav", "Track-06.wav", "Track-07.wav"},
         {"Track-01.wav", "Track-02.iso", "Track-03.wav", "Track-04.wav", "Track-05.wav", "Track-06.wav",
          "Track-07.wav", "Track-08.wav", "Track-09.wav", "Track-10.wav", "Track-11.wav", "Track-12.iso"}},
        {"names equal but for case keep the order this scheme gives", {"track-01.iso", "TRACK-01.ISO", "Track-01.Iso"},
         {"track-01.iso", "TRACK-01.ISO", "Track-01.Iso"}},
        {"one file", {"Track-01.iso"}, {"Track-01.iso"}},
    };
    for (const Case& c : cases) EXPECT_EQ(sorted(c.found), c.ordered) << c.what;
}

// The pair "Z" and "[" shows the direction of the fold: 'z' is 122 and above '[' at 91, while an
// upper-case 'Z' at 90 would be below it.
TEST(TrackOrder, CompareFoldsOnlyAsciiLettersAndReadsBytesAsSigned) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"abc", "ABC", 0}, {"a", "B", -1}, {"B", "a", 1},     {"", "", 0},
        {"a", "", 1},      {"", "a", -1},  {"\xE9", "e", -1}, {"\xC9", "\xE9", -1},  // no folding above ASCII
        {"_", "a", -1},    {"_", "A", -1}, {"Z", "[", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(compareNamesNoCase(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

// Folders of hundreds of thousands of names, listed in order, in reverse or
// all but equal: the order is the same as for a short list.
TEST(TrackOrder, LargeFoldersInAnyListingOrderSortTheSame) {
    constexpr int kCount = 200000;
    std::vector<std::string> inOrder;
    for (int i = 0; i < kCount; ++i) {
        char name[32];
        // Padding to six digits makes name order equal number order for the whole range, up to
        // 199999.
        std::snprintf(name, sizeof name, "Track-%06d.wav", i);
        inOrder.push_back(name);
    }
    std::vector<std::string> reversed(inOrder.rbegin(), inOrder.rend());
    std::vector<std::string> interleaved;
    for (int i = 0; i < kCount / 2; ++i) {
        // Alternates the upper and lower halves: 100000, 0, 100001, 1 and so on.
        interleaved.push_back(inOrder[kCount / 2 + i]);
        interleaved.push_back(inOrder[i]);
    }
    for (const auto* listing : {&inOrder, &reversed, &interleaved}) EXPECT_TRUE(sorted(*listing) == inOrder);
}
