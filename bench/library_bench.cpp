// Checks a library of 300 sets (damaged copies of titles, sparse files) with
// `trackmend check --library`, and one of 3,000 with `--json` too, and lists
// the same trees with `find ROOT -type f -printf '%s\n'`, whole processes,
// alternately; prints the median times, the median of the pairwise ratios
// and the JSON run's peak memory (GNU time's).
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

// One library against find: the medians and the median ratio.
struct Comparison {
    double ours, theirs, ratio;
};

Comparison compare(const std::string& command, const std::string& root, int pairs) {
    std::string find = "find " + root + " -type f -printf '%s\\n'";
    std::vector<double> ours, theirs, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        double a, b;
        if (pair % 2 == 0) {
            a = timedCommand(command);
            b = timedCommand(find);
        } else {
            b = timedCommand(find);
            a = timedCommand(command);
        }
        ours.push_back(a);
        theirs.push_back(b);
        ratios.push_back(a / b);
    }
    return Comparison{median(ours), median(theirs), median(ratios)};
}

std::string makeLibrary(int sets) {
    char root[] = "/tmp/trackmend-library-XXXXXX";
    if (mkdtemp(root) == nullptr) return "";
    for (int set = 0; set < sets; ++set) writeSet(std::string(root) + "/set " + std::to_string(set), (set * 167) % 501);
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: library_bench TRACKMEND [PAIRS]\n");
        return 2;
    }
    std::string trackmend = argv[1];
    int pairs = argc > 2 ? std::atoi(argv[2]) : 11;
    std::string small = makeLibrary(300), large = makeLibrary(3000);
    if (small.empty() || large.empty()) return 1;
    Comparison text = compare(trackmend + " check --library " + small, small, pairs);
    std::printf("300 sets, %d pairs\n", pairs);
    std::printf("  trackmend check --library  median %8.3f ms\n", text.ours * 1000);
    std::printf("  find -printf               median %8.3f ms\n", text.theirs * 1000);
    std::printf("  median of the pairwise ratios %.2f (goal: 1.5 at most)\n", text.ratio);
    std::string json = trackmend + " check --library " + large + " --json";
    Comparison document = compare(json, large, pairs);
    long kib = peakMemoryKib(json);
    std::printf("3,000 sets, --json, %d pairs\n", pairs);
    std::printf("  trackmend check --library --json  median %8.3f ms   peak memory %ld KiB (goal: under 8,192)\n",
                document.ours * 1000, kib);
    std::printf("  find -printf                      median %8.3f ms\n", document.theirs * 1000);
    std::printf("  median of the pairwise ratios %.2f (goal: 1.5 at most)\n", document.ratio);
    std::system(("rm -rf " + small + " " + large).c_str());
    return 0;
}
