#include "catalogue/title_summary.h"

#include <cstring>

#include "catalogue/title_table.h"

namespace {

TitleSummary sumTracks(int row) {
    TitleSummary summary{0, 0};
    const TrackSpec* tracks = titleTable[row].tracks;
    while (summary.trackCount < kMaxTracks && tracks[summary.trackCount].byteSize != 0) {
        summary.totalSize += tracks[summary.trackCount].byteSize;
        ++summary.trackCount;
    }
    return summary;
}

// The table never changes, so each row is summed once a run: identifying a
// library's sets asks for every row's summary once a set.
struct AllSummaries {
    TitleSummary rows[kTitleCount];
    AllSummaries() {
        for (int row = 0; row < kTitleCount; ++row) rows[row] = sumTracks(row);
    }
};

}  // namespace

TitleSummary summarizeTitle(int row) {
    static const AllSummaries all;
    return all.rows[row];
}

bool isUsaTitle(int row) {
    const char* title = titleOf(row);
    size_t length = std::strlen(title);
    return length >= 4 && std::strcmp(title + length - 4, " (U)") == 0;
}
