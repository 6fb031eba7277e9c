#pragma once
#include <cstdint>

#include "core/track_file.h"

// Track order is name order under compareNamesNoCase; users name their files
// to it. Names that differ only in the letter case of ASCII letters compare
// equal and keep the order in which the folder listed them.

// Orders records lo to hi of files in place, in n log n steps whatever order
// the folder listed them in.
void sortTrackFiles(TrackFile* files, int32_t lo, int32_t hi);

// Walks both names bytewise as signed 8-bit values with A-Z folded to a-z;
// returns -1, 0 or 1.
int compareNamesNoCase(const char* a, const char* b);
