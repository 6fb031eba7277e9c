#include "scan/size_comparison.h"

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

uint32_t wrongSizeCount(const SetListing& set, int row) {
    const TrackSpec* tracks = titleTable[row].tracks;
    uint32_t count = summarizeTitle(row).trackCount, wrong = 0;
    for (uint32_t k = 0; k < set.count && k < count; ++k) wrong += set.files[k].size != tracks[k].byteSize ? 1 : 0;
    return wrong;
}

ScanOutcome compareWithTitle(const SetListing& set, int row) {
    if (set.error != ListingError::kNone) return ScanOutcome::kFailed;
    if (set.namesUneven || set.count != summarizeTitle(row).trackCount) return ScanOutcome::kSetUnfit;
    return wrongSizeCount(set, row) > 0 ? ScanOutcome::kSizesWrong : ScanOutcome::kSizesMatch;
}
