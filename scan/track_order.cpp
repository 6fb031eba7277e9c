#include "scan/track_order.h"

#include <cstring>

#include "core/app_state.h"

namespace {

int foldedByte(const char* c) {
    int value = static_cast<signed char>(*c);
    return (value >= 'A' && value <= 'Z') ? value + 32 : value;
}

}  // namespace

int compareNamesNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int ca = foldedByte(a);
        int cb = foldedByte(b);
        if (ca != cb || cb == 0) return ca - cb < 0 ? -1 : (ca - cb > 0 ? 1 : 0);
    }
}

void swapTrackFiles(int32_t a, int32_t b) {
    TrackFile* files = appState.trackFiles;
    TrackFile held;
    std::strcpy(held.name, files[a].name);
    held.size = files[a].size;
    std::strcpy(files[a].name, files[b].name);
    files[a].size = files[b].size;
    std::strcpy(files[b].name, held.name);
    files[b].size = held.size;
}

int32_t partitionTrackFiles(int32_t lo, int32_t hi) {
    TrackFile* files = appState.trackFiles;
    TrackFile pivot = files[hi];
    int32_t i = lo;
    int32_t j = hi;
    do {
        while (i < j && compareNamesNoCase(files[i].name, pivot.name) <= 0) ++i;
        while (j > i && compareNamesNoCase(pivot.name, files[j].name) <= 0) --j;
        if (i < j) swapTrackFiles(i, j);
    } while (i < j);
    swapTrackFiles(hi, i);
    return i;
}

void sortTrackFiles(int32_t lo, int32_t hi) {
    if (lo < hi) {
        int32_t p = partitionTrackFiles(lo, hi);
        sortTrackFiles(lo, p - 1);
        sortTrackFiles(p + 1, hi);
    }
}
