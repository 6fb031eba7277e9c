// Exports a title of about 600 MB (row 74, DE-JA: an audio track and a data
// track of 665 MB) to BIN/CUE with `trackmend export`, and copies the same
// number of bytes into one file with `cat`, whole processes, taking turns,
// and prints the median times and the median of the ratios of each round.
// The export puts its files on the disk before it names them (a stop must
// never leave a half-written file under a final name), so the copy is also
// timed with `sync` of the copied file after it: the same bytes, as durable.
//
// Usage: export_bench TRACKMEND [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/process_timing.h"
#include "bench/random_tracks.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

namespace {

constexpr int kRow = 74;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: export_bench TRACKMEND [ROUNDS]\n");
        return 2;
    }
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    char base[] = "/tmp/trackmend-export-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;
    std::string set = std::string(base) + "/set", out = std::string(base) + "/out";
    std::system(("mkdir -p '" + set + "'").c_str());
    // Real bytes, not holes: the export reads what a disc holds.
    uint64_t exported = 0;
    for (uint32_t k = 0; k < summarizeTitle(kRow).trackCount; ++k) {
        const TrackSpec& track = titleTable[kRow].tracks[k];
        writeRandomTrack(set + (track.isAudio ? "/Track-01.wav" : "/Track-02.iso"), track);
        if (track.isAudio) {
            exported += track.byteSize - 44 + 150 * 2352ull * (k > 0);
        } else {
            exported += track.byteSize / 2048 * 2352ull + (k > 0 ? 225 * 2352ull : 0);
        }
    }
    std::string source = std::string(base) + "/source";
    std::system(("head -c " + std::to_string(exported) + " /dev/urandom > '" + source + "'").c_str());
    std::string exporting = std::string(argv[1]) + " export 74 '" + set + "' --format bin --out '" + out + "'";
    std::string copy = std::string(base) + "/copy";
    std::string copying = "cat '" + source + "' > '" + copy + "'";
    std::string durable = copying + " && sync '" + copy + "'";
    std::vector<double> ours, plain, synced, plainRatios, syncedRatios;
    for (int round = 0; round < rounds; ++round) {
        // Each command goes first, second and third in turn, each writing
        // where nothing is, after the disk has taken what the one before left
        // in the cache.
        double times[3];
        const std::string* commands[3] = {&exporting, &copying, &durable};
        for (int i = 0; i < 3; ++i) {
            int which = (i + round) % 3;
            std::system(("rm -rf '" + out + "' '" + copy + "' && sync").c_str());
            times[which] = timedCommand(*commands[which]);
        }
        ours.push_back(times[0]);
        plain.push_back(times[1]);
        synced.push_back(times[2]);
        plainRatios.push_back(times[0] / times[1]);
        syncedRatios.push_back(times[0] / times[2]);
    }
    std::printf("export of row 74 (%.0f MB written), %d rounds\n", exported / 1e6, rounds);
    std::printf("  trackmend export --format bin  median %7.3f s (its files flushed to the disk)\n", median(ours));
    std::printf("  cat of as many bytes           median %7.3f s (left in the page cache)\n", median(plain));
    std::printf("  cat, then sync of the copy     median %7.3f s\n", median(synced));
    std::printf("  median ratio to cat            %.2f\n", median(plainRatios));
    std::printf("  median ratio to cat and sync   %.2f (goal: 1.3 at most)\n", median(syncedRatios));
    std::system(("rm -rf '" + std::string(base) + "'").c_str());
    return 0;
}
