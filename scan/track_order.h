#pragma once
#include <cstdint>

// Track order is name order under compareNamesNoCase; users name their files
// to it, so the exact scheme below (including where names that differ only in
// letter case end up) is the order they rely on.

// Orders records lo to hi of appState.trackFiles in place.
void sortTrackFiles(int32_t lo, int32_t hi);
int32_t partitionTrackFiles(int32_t lo, int32_t hi);
void swapTrackFiles(int32_t a, int32_t b);

// Walks both names bytewise as signed 8-bit values with A-Z folded to a-z;
// returns -1, 0 or 1.
int compareNamesNoCase(const char* a, const char* b);
