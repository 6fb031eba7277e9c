// Exports a collection of small sets (the SETS titles with the fewest bytes,
// real random bytes: 1.3 GB for 20, 4.6 GB for 40) four ways, whole processes, taking turns: with
// `trackmend export --library`; with a shell loop of the single-set export,
// one set after another; with the same loop two sets at a time (`xargs -P
// 2`); and as a copy of the bytes it writes (`cp -r` of an earlier export,
// then `sync`), the floor. It prints the medians and the median of each
// round's ratio to the library run.
//
// With sparse, every byte of the sets after a WAV header is a hole, and the
// copy's source is an earlier export's tree with every file a hole of its
// size (copied with --sparse=never): both read zeros the disk does not hold
// and write every byte, so that 200 sets (56 GB written) need room for one
// export only.
//
// Usage: collection_bench TRACKMEND [ROUNDS] [SETS] [sparse]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/process_timing.h"
#include "bench/random_tracks.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

namespace {

constexpr uint32_t kDefaultSets = 20;

uint64_t titleBytes(int row) {
    uint64_t bytes = 0;
    for (uint32_t k = 0; k < summarizeTitle(row).trackCount; ++k) bytes += titleTable[row].tracks[k].byteSize;
    return bytes;
}

// The set of row at its sizes in folder, every byte random, or holes.
void writeSet(int row, const std::string& folder, bool sparse) {
    std::system(("mkdir -p '" + folder + "'").c_str());
    for (uint32_t k = 0; k < summarizeTitle(row).trackCount; ++k) {
        const TrackSpec& track = titleTable[row].tracks[k];
        char name[32];
        std::snprintf(name, sizeof name, "/Track-%02u.%s", k + 1, track.isAudio ? "wav" : "iso");
        if (sparse) {
            writeSparseTrack(folder + name, track);
        } else {
            writeRandomTrack(folder + name, track);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: collection_bench TRACKMEND [ROUNDS] [SETS] [sparse]\n");
        return 2;
    }
    std::string trackmend = argv[1];
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    if (rounds < 1) {
        std::fprintf(stderr, "collection_bench: ROUNDS is at least 1\n");
        return 2;
    }
    uint32_t sets = argc > 3 ? static_cast<uint32_t>(std::atoi(argv[3])) : kDefaultSets;
    bool sparse = argc > 4 && std::string(argv[4]) == "sparse";
    char base[] = "/tmp/trackmend-collection-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;
    std::string root = std::string(base) + "/root", out = std::string(base) + "/out";
    std::vector<int> rows;
    for (int row = 0; row < static_cast<int>(kTitleCount); ++row) rows.push_back(row);
    std::sort(rows.begin(), rows.end(), [](int a, int b) { return titleBytes(a) < titleBytes(b); });
    rows.resize(std::min<size_t>(sets, rows.size()));
    std::string list;
    for (int row : rows) {
        std::string folder = root + "/" + std::to_string(row);
        writeSet(row, folder, sparse);
        list += std::to_string(row) + " '" + folder + "' ";
    }
    std::string library = trackmend + " export --library '" + root + "' --out '" + out + "'";
    std::string loop = "for s in " + root + "/*; do " + trackmend + " export \"${s##*/}\" \"$s\" --out '" + out +
                       "'; done";
    std::string pairs = "printf '%s\\n' " + list + " | xargs -P 2 -n 2 sh -c '" + trackmend +
                        " export \"$0\" \"$1\" --out \"" + out + "\"'";
    std::string reference = std::string(base) + "/reference";
    std::system((library.substr(0, library.find(" --out")) + " --out '" + reference + "' > /dev/null").c_str());
    if (sparse) {
        std::system(("find '" + reference + "' -type f -exec sh -c 'for f; do s=$(stat -c %s \"$f\"); : > \"$f\"; "
                     "truncate -s \"$s\" \"$f\"; done' sh {} + && sync").c_str());
    }
    std::string copy =
        "cp -r " + std::string(sparse ? "--sparse=never " : "") + "'" + reference + "' '" + out + "' && sync";
    const std::vector<std::string> commands = {library, loop, pairs, copy};
    std::vector<double> times[4], ratios[4];
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> took =
            timedRound(commands, round, [&] { std::system(("rm -rf '" + out + "' && sync").c_str()); });
        for (int i = 0; i < 4; ++i) {
            times[i].push_back(took[i]);
            ratios[i].push_back(took[i] / took[0]);
        }
    }
    std::printf("%zu sets of the smallest titles%s, %d rounds\n", rows.size(), sparse ? " (holes)" : "", rounds);
    const char* names[4] = {"export --library", "a loop of single exports", "the loop two at a time",
                            "cp -r of its files, then sync"};
    for (int i = 0; i < 4; ++i) {
        std::printf("  %-30s median %7.3f s, median ratio to export --library %.2f\n", names[i], median(times[i]),
                    median(ratios[i]));
    }
    std::system(("rm -rf '" + std::string(base) + "'").c_str());
    return 0;
}
