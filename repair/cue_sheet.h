#pragma once
#include <cstdint>

#include "core/limits.h"
#include "core/run_context.h"
#include "scan/set_listing.h"

// The longest name the scan records plus the longest rest of an entry (a data
// track with a pregap line), so that no entry is ever cut.
constexpr uint32_t kCueEntrySize = kMaxPath + 96;

// Writes the CUE sheet of the title of row for the ordered track files of
// the set (one a track) under the name cueName in the set's folder. The sheet is written
// beside it first and then put in its place, so a stop at any point leaves
// the old sheet or the new one whole. Returns 1 when the sheet is in place,
// 0 after a failure it has told.
int writeCueSheet(const RunContext& run, const SetListing& set, int row, const char* cueName);

// The entry of track i (from 0) of the title of row in entry (kCueEntrySize
// bytes), naming the set's file as it is stored; returns its length.
uint32_t formatCueEntry(const SetListing& set, int row, uint32_t i, char* entry);

// A name that would end the FILE line's quotes or the line itself: the sheet
// would name another file.
bool nameFitsCueSheet(const char* name);

