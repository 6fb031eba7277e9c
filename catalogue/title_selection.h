#pragma once
#include <cstdint>

#include "core/app_state.h"

struct TitleSummary {
    uint32_t trackCount;  // slots up to the first empty one
    uint64_t totalSize;   // sum of their sizes
};

TitleSummary summarizeTitle(int row);

// Makes row the selected title and computes its expected track count and total.
void selectTitle(int row);

// The title list's selection changed: record the row, show its track list,
// turn Repair off and Browse on.
void showTitleSpecification(WindowHandle mainWindow);
