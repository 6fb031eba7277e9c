// Checks a library of 300 sets (damaged copies of titles, sparse files) with
// `trackmend check --library` and lists the same tree with
// `find ROOT -type f -printf '%s\n'`, whole processes, alternately, and
// prints the median times and the median of the pairwise ratios.
//
// Usage: library_bench TRACKMEND [PAIRS]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/process_timing.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

namespace {



void writeSet(const std::string& folder, int row) {
    mkdir(folder.c_str(), 0755);
    for (uint32_t k = 0; k < summarizeTitle(row).trackCount; ++k) {
        const TrackSpec& track = titleTable[row].tracks[k];
        char name[64];
        std::snprintf(name, sizeof name, "/Track-%02u.%s", k + 1, track.isAudio ? "wav" : "iso");
        int64_t delta = track.isAudio ? int64_t((k * 7919 + row) % 400 + 50) * 4 * (k % 2 ? 1 : -1) : 0;
        int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (ftruncate(fd, off_t(track.byteSize + delta)) != 0) std::perror("ftruncate");
        close(fd);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: library_bench TRACKMEND [PAIRS]\n");
        return 2;
    }
    int pairs = argc > 2 ? std::atoi(argv[2]) : 11;
    char root[] = "/tmp/trackmend-library-XXXXXX";
    if (mkdtemp(root) == nullptr) return 1;
    for (int set = 0; set < 300; ++set) writeSet(std::string(root) + "/set " + std::to_string(set), (set * 167) % 501);
    std::string check = std::string(argv[1]) + " check --library " + root;
    std::string find = std::string("find ") + root + " -type f -printf '%s\\n'";
    std::vector<double> ours, theirs, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        double a, b;
        if (pair % 2 == 0) {
            a = timedCommand(check);
            b = timedCommand(find);
        } else {
            b = timedCommand(find);
            a = timedCommand(check);
        }
        ours.push_back(a);
        theirs.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf("300 sets, %d pairs\n", pairs);
    std::printf("  trackmend check --library  median %8.3f ms\n", median(ours) * 1000);
    std::printf("  find -printf               median %8.3f ms\n", median(theirs) * 1000);
    std::printf("  median of the pairwise ratios %.2f (goal: 1.5 at most)\n", median(ratios));
    std::system((std::string("rm -rf ") + root).c_str());
    return 0;
}
