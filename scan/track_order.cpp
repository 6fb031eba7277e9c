#include "scan/track_order.h"

#include <algorithm>
#include <vector>


namespace {

int foldedByte(const char* c) {
    int value = static_cast<signed char>(*c);
    return (value >= 'A' && value <= 'Z') ? value + 32 : value;
}

// Moves the records into the order given: order[k] is the index of the record
// that belongs at k. Each cycle of the permutation costs one spare record.
void applyOrder(TrackFile* files, std::vector<uint32_t>& order) {
    for (uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        TrackFile held = files[start];
        uint32_t at = start;
        while (order[at] != start) {
            uint32_t from = order[at];
            files[at] = files[from];
            order[at] = at;
            at = from;
        }
        files[at] = held;
        order[at] = at;
    }
}

}  // namespace

int compareNamesNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int ca = foldedByte(a);
        int cb = foldedByte(b);
        if (ca != cb || cb == 0) return ca - cb < 0 ? -1 : (ca - cb > 0 ? 1 : 0);
    }
}

// Indices are sorted rather than the records themselves: a record carries a
// whole path buffer, and a folder can hold hundreds of thousands of them.
void sortTrackFiles(TrackFile* list, int32_t lo, int32_t hi) {
    if (lo >= hi) return;
    TrackFile* files = list + lo;
    std::vector<uint32_t> order(static_cast<size_t>(hi - lo) + 1);
    for (uint32_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [files](uint32_t a, uint32_t b) {
        return compareNamesNoCase(files[a].name, files[b].name) < 0;
    });
    applyOrder(files, order);
}
