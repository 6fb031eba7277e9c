/*
 * Looks up discs by row with binary searches, which need the table sorted by row, and by name with
 * a linear scan.
 */
#include "catalogue/redump_table.h"

#include <algorithm>

RedumpDiscs redumpDiscsOf(int row) {
    const RedumpDisc* end = redumpDiscs + redumpDiscCount;
    const RedumpDisc* first =
        std::lower_bound(redumpDiscs, end, row, [](const RedumpDisc& disc, int wanted) { return disc.row < wanted; });
    const RedumpDisc* last =
        std::upper_bound(first, end, row, [](int wanted, const RedumpDisc& disc) { return wanted < disc.row; });
    // With no disc for the row both pointers meet, giving an empty range.
    return RedumpDiscs{first, last};
}

const RedumpDisc* redumpDiscNamed(const std::string& name) {
    for (uint32_t i = 0; i < redumpDiscCount; ++i) {
        if (name == redumpNameOf(redumpDiscs[i])) return &redumpDiscs[i];
    }
    return nullptr;
}
