#include "catalogue/redump_table.h"

#include <algorithm>
#include <cstring>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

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

const RedumpDisc* redumpDiscWithDataFile(const uint8_t sha1[20], uint64_t size) {
    for (uint32_t i = 0; i < redumpDiscCount; ++i) {
        if (redumpDiscs[i].size == size && std::memcmp(redumpDiscs[i].sha1, sha1, 20) == 0) return &redumpDiscs[i];
    }
    return nullptr;
}

std::vector<int> redumpRowsOf(const RedumpDisc& disc) {
    std::vector<int> rows;
    for (uint32_t i = 0; i < redumpDiscCount; ++i) {
        if (std::strcmp(redumpNameOf(redumpDiscs[i]), redumpNameOf(disc)) == 0) rows.push_back(redumpDiscs[i].row);
    }
    return rows;
}

bool holdsEveryTrack(const RedumpDisc& disc) {
    uint32_t audio = 0;
    for (uint32_t k = 0, count = summarizeTitle(disc.row).trackCount; k < count; ++k) {
        audio += titleTable[disc.row].tracks[k].isAudio != 0 ? 1 : 0;
    }
    return disc.audioCount == audio;
}
