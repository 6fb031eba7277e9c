#pragma once
#include <cstdint>

struct TitleSummary {
    uint32_t trackCount;  // slots up to the first empty one
    uint64_t totalSize;   // sum of their sizes
};

TitleSummary summarizeTitle(int row);

// Whether row is a title of the USA (its title ends in "(U)").
bool isUsaTitle(int row);
