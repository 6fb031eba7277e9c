// Identification from the files alone, for every title in one process: a
// damaged copy of each names its own title (or its group of equivalent
// editions) first, and only the two near pairs within the limit leave a
// choice.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "identify/set_identification.h"
#include "catalogue/title_table.h"
#include "core/limits.h"
#include "disc/cd_audio.h"

namespace {

// Every audio track off by a few hundred samples, as a decoder leaves it;
// the data tracks exact.
std::vector<TrackFile> damagedSet(int row) {
    const TitleRecord& title = titleTable[row];
    std::vector<TrackFile> files;
    for (uint32_t k = 0; k < kMaxTracks && title.tracks[k].byteSize != 0; ++k) {
        TrackFile file{};
        bool audio = title.tracks[k].isAudio != 0;
        std::snprintf(file.name, sizeof file.name, "Track-%02u.%s", k + 1, audio ? "wav" : "iso");
        int64_t delta = audio ? int64_t((k * 7919 + row) % 400 + 50) * 4 * (k % 2 ? 1 : -1) : 0;
        file.size = uint64_t(int64_t(title.tracks[k].byteSize) + delta);
        files.push_back(file);
    }
    return files;
}

bool namesRow(const SetIdentification& found, int row) {
    return found.matches[0].row == row || sameTrackList(found.matches[0].row, row);
}

}  // namespace

TEST(SetIdentification, EveryTitleIdentifiesItself) {
    for (int row = 0; row < kTitleCount; ++row) {
        SCOPED_TRACE(row);
        std::vector<TrackFile> files = damagedSet(row);
        SetIdentification found;
        identifySet(files.data(), uint32_t(files.size()), kDefaultWaveResizeSeconds * kBytesPerSecond, &found);
        ASSERT_GT(found.matchCount, 0);
        EXPECT_TRUE(namesRow(found, row)) << "best: row " << found.matches[0].row;
        bool nearPair = row == 361 || row == 362 || row == 495 || row == 496;
        EXPECT_EQ(found.fittingGroups, nearPair ? 2 : 1);
        if (HasFailure()) break;
    }
}
