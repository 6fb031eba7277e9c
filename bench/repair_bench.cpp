// Repairs damaged sets with the real `trackmend repair` process and with a
// small C program that makes the same size changes with the fewest system
// calls (bench/baseline_resize.c), both started as whole processes, in
// alternating pairs, each on the same damaged set restored before every run.
// Prints the median time of each, the median of the pairwise ratios and the
// median peak memory of both processes (GNU time, Debian package time).
//
// Usage: repair_bench TRACKMEND BASELINE [PAIRS]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/process_timing.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "repair/wave_header.h"

namespace {

struct Track {
    std::string path;
    bool audio;
    uint64_t damaged;
    uint64_t target;
};

struct BenchSet {
    const char* what;
    int row;
    std::string folder;
    std::vector<Track> tracks;
};

// Decoded audio a few hundred to a few thousand samples off either way, a data
// track a few sectors off, every fourth track already right.
int64_t realisticDamage(int row, uint32_t k, bool audio) {
    int64_t delta = audio ? int64_t((k * 7919 + row) % 2800 + 200) * 4 : int64_t(k % 5 + 1) * 2048;
    if ((k + row) % 3 == 0) delta = -delta;
    return k % 4 == 3 ? 0 : delta;
}

int64_t threeSecondsShort(int, uint32_t, bool audio) { return audio ? -3 * 176400 : 0; }

BenchSet describeSet(const char* what, int row, const std::string& folder, int64_t (*damage)(int, uint32_t, bool)) {
    BenchSet set{what, row, folder, {}};
    for (uint32_t k = 0; k < summarizeTitle(row).trackCount; ++k) {
        const TrackSpec& slot = titleTable[row].tracks[k];
        char name[32];
        std::snprintf(name, sizeof name, "Track-%02u.%s", k + 1, slot.isAudio ? "wav" : "iso");
        set.tracks.push_back({folder + "/" + name, slot.isAudio != 0,
                              uint64_t(slot.byteSize + damage(row, k, slot.isAudio != 0)), slot.byteSize});
    }
    return set;
}

// Puts every file back as damaged: a header that agrees with its length, the
// rest sparse; no sheet.
void restore(const BenchSet& set) {
    std::system(("rm -rf '" + set.folder + "' && mkdir -p '" + set.folder + "'").c_str());
    for (const Track& track : set.tracks) {
        int fd = open(track.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (track.audio) {
            uint8_t header[kWaveHeaderSize];
            canonicalWaveHeader(uint32_t(track.damaged - kWaveHeaderSize), header);
            if (write(fd, header, sizeof header) != sizeof header) std::perror("write");
        }
        if (ftruncate(fd, off_t(track.damaged)) != 0) std::perror("ftruncate");
        close(fd);
    }
    sync();
}

// Peak memory in KiB as GNU time (Debian package time) reports it: its own
// small process starts the command, so the figure is the command's.
long peakMemoryOf(const std::vector<std::string>& command, const std::string& report) {
    std::string line = "/usr/bin/time -f %M -o '" + report + "'";
    for (const std::string& part : command) line += " '" + part + "'";
    if (std::system((line + " >/dev/null 2>&1").c_str()) != 0) return -1;
    FILE* figures = std::fopen(report.c_str(), "r");
    long kib = -1;
    if (figures == nullptr || std::fscanf(figures, "%ld", &kib) != 1) kib = -1;
    if (figures != nullptr) std::fclose(figures);
    return kib;
}


std::string absolute(const char* path) {
    char* full = realpath(path, nullptr);
    std::string result = full ? full : path;
    std::free(full);
    return result;
}

void measure(const BenchSet& set, const std::string& trackmend, const std::string& baseline, int pairs) {
    std::vector<std::string> engineCommand = {trackmend, "repair", std::to_string(set.row), set.folder};
    std::vector<std::string> baselineCommand = {baseline};
    for (const Track& track : set.tracks) {
        if (track.damaged == track.target) continue;
        baselineCommand.insert(baselineCommand.end(), {track.path, std::to_string(track.target), track.audio ? "1" : "0"});
    }
    std::vector<double> engineTimes, baselineTimes, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        ProcessRun engine{}, fewest{};
        for (int turn = 0; turn < 2; ++turn) {
            bool engineTurn = (turn == 0) == (pair % 2 == 0);  // who goes first alternates
            restore(set);
            (engineTurn ? engine : fewest) = runProcess(engineTurn ? engineCommand : baselineCommand);
        }
        if (engine.status != 0 || fewest.status != 0) {
            std::fprintf(stderr, "repair_bench: exit codes %d (trackmend) and %d (baseline)\n", engine.status,
                         fewest.status);
            std::exit(1);
        }
        engineTimes.push_back(engine.seconds);
        baselineTimes.push_back(fewest.seconds);
        ratios.push_back(engine.seconds / fewest.seconds);
    }
    // The resident pages of a short process vary from run to run with the
    // pages the kernel maps ahead of each fault: the median of several runs.
    std::vector<double> enginePeaks, baselinePeaks;
    for (int run = 0; run < 7; ++run) {
        restore(set);
        enginePeaks.push_back(double(peakMemoryOf(engineCommand, set.folder + ".time")));
        restore(set);
        baselinePeaks.push_back(double(peakMemoryOf(baselineCommand, set.folder + ".time")));
    }
    long enginePeak = long(median(enginePeaks)), baselinePeak = long(median(baselinePeaks));
    std::printf("%s (row %d, %zu tracks), %d pairs\n", set.what, set.row, set.tracks.size(), pairs);
    std::printf("  trackmend repair     median %8.3f ms   peak memory %6ld KiB (goal: under 2,048)\n", median(engineTimes) * 1000,
                enginePeak);
    std::printf("  fewest system calls  median %8.3f ms   peak memory %6ld KiB\n", median(baselineTimes) * 1000,
                baselinePeak);
    std::printf("  median of the pairwise ratios %.2f (goal: 1.5 at most)\n", median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: repair_bench TRACKMEND BASELINE [PAIRS]\n");
        return 2;
    }
    std::string trackmend = absolute(argv[1]), baseline = absolute(argv[2]);
    int pairs = argc > 3 ? std::atoi(argv[3]) : 21;
    int ninetyNine = 0;
    while (summarizeTitle(ninetyNine).trackCount != 99) ++ninetyNine;
    char base[] = "/tmp/trackmend-bench-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;
    measure(describeSet("99 tracks, realistic damage", ninetyNine, std::string(base) + "/a", realisticDamage),
            trackmend, baseline, pairs);
    measure(describeSet("every audio track 3 seconds short", 0, std::string(base) + "/b", threeSecondsShort),
            trackmend, baseline, pairs);
    std::system(("rm -rf '" + std::string(base) + "'").c_str());
    return 0;
}
