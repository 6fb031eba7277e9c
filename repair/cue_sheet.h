#pragma once
#include <cstdint>

#include "core/limits.h"

// The longest name the scan records plus the longest rest of an entry (a data
// track with a pregap line), so that no entry is ever cut.
constexpr uint32_t kCueEntrySize = kMaxPath + 96;

// Writes the CUE sheet of the selected title for the ordered track files
// under path. The sheet is written beside it first and then put in its place,
// so a stop at any point leaves the old sheet or the new one whole. Returns 1
// when the sheet is in place, 0 after a failure it has reported.
int writeCueSheet(const char* path);

// The entry of track i (from 0) of the selected title in entry (kCueEntrySize
// bytes); returns its length. On systems whose file names ignore case the
// record's name is upper-cased in place first.
uint32_t formatCueEntry(uint32_t i, char* entry);

// A name that would end the FILE line's quotes or the line itself: the sheet
// would name another file.
bool nameFitsCueSheet(const char* name);

