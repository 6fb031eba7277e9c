#include "scan/size_comparison.h"

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "scan/track_kind.h"

uint32_t wrongSizeCount(const SetListing& set, int row) {
    const TrackSpec* tracks = titleTable[row].tracks;
    uint32_t count = summarizeTitle(row).trackCount, wrong = 0;
    for (uint32_t k = 0; k < set.count && k < count; ++k) wrong += set.files[k].size != tracks[k].byteSize ? 1 : 0;
    return wrong;
}

bool isUndecodable(const SetListing& set, uint32_t k) {
    return set.files[k].size == 0 && isCompressedKind(trackKindOf(set.files[k].name));
}

uint32_t undecodableCount(const SetListing& set) {
    uint32_t count = 0;
    for (uint32_t k = 0; k < set.count; ++k) count += isUndecodable(set, k) ? 1 : 0;
    return count;
}

ScanOutcome compareWithTitle(const SetListing& set, int row) {
    if (set.error != ListingError::kNone) return ScanOutcome::kFailed;
    if (set.namesUneven || set.count != summarizeTitle(row).trackCount) return ScanOutcome::kSetUnfit;
    return wrongSizeCount(set, row) > 0 ? ScanOutcome::kSizesWrong : ScanOutcome::kSizesMatch;
}
