#include "catalogue/title_summary.h"

#include "catalogue/title_table.h"

TitleSummary summarizeTitle(int row) {
    TitleSummary summary{0, 0};
    const TrackSpec* tracks = titleTable[row].tracks;
    while (summary.trackCount < kMaxTracks && tracks[summary.trackCount].byteSize != 0) {
        summary.totalSize += tracks[summary.trackCount].byteSize;
        ++summary.trackCount;
    }
    return summary;
}
