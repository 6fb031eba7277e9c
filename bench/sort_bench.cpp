// Orders the names of a 200,000-file folder as the scan does, listed in name
// order, in reverse and interleaved, and prints the best time of five for
// each listing.
//
// Usage: sort_bench
#include <chrono>
#include <cstdio>
#include <vector>

#include "scan/track_order.h"

namespace {

constexpr int kCount = 200000;

std::vector<TrackFile> listing(const char* order) {
    std::vector<TrackFile> files(kCount);
    for (int i = 0; i < kCount; ++i) {
        int n = order[0] == 'i' ? i : order[0] == 'r' ? kCount - 1 - i : (i % 2 ? i / 2 : kCount / 2 + i / 2);
        std::snprintf(files[i].name, sizeof files[i].name, "Track-%06d.wav", n);
        files[i].size = 0;
    }
    return files;
}

}  // namespace

int main() {
    for (const char* order : {"in name order", "reversed", "interleaved"}) {
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            std::vector<TrackFile> files = listing(order);
            auto start = std::chrono::steady_clock::now();
            sortTrackFiles(files.data(), 0, kCount - 1);
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (seconds < best) best = seconds;
        }
        std::printf("%d names %-14s %8.1f ms\n", kCount, order, best * 1000);
    }
    return 0;
}
