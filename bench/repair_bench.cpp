// Repairs a 99-track set and a 28-track set with realistic damage, once with
// Trackmend's engine and once with the fewest system calls that make the same
// changes (open, write the two WAV size fields, truncate or append zeros,
// close), and prints time, bytes written and peak memory for both.
//
// Usage: repair_bench TRACKMEND [ROUNDS]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/quiet_window.h"
#include "catalogue/title_selection.h"
#include "catalogue/title_table.h"
#include "scan/track_scan.h"
#include "platform/system_calls.h"
#include "repair/repair_run.h"

namespace {

struct Track {
    std::string path;
    bool audio;
    uint32_t size;     // as damaged
    uint32_t target;   // the table's
};

struct BenchSet {
    int row;
    std::string folder;
    std::vector<Track> tracks;
};

// Decoded audio a few hundred to a few thousand samples off either way, a data
// track a few sectors off, every fourth track already right.
BenchSet makeSet(int row, const std::string& folder) {
    BenchSet set{row, folder, {}};
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    TitleSummary summary = summarizeTitle(row);
    for (uint32_t k = 0; k < summary.trackCount; ++k) {
        const TrackSpec& slot = titleTable[row].tracks[k];
        int64_t delta = slot.isAudio ? int64_t((k * 7919 + row) % 2800 + 200) * 4 : int64_t(k % 5 + 1) * 2048;
        if ((k + row) % 3 == 0) delta = -delta;
        if (k % 4 == 3) delta = 0;
        char name[32];
        std::snprintf(name, sizeof name, "Track-%02u.%s", k + 1, slot.isAudio ? "wav" : "iso");
        Track track{folder + "/" + name, slot.isAudio != 0, uint32_t(slot.byteSize + delta), slot.byteSize};
        int fd = open(track.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (track.audio) {
            uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                  1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a'};
            uint32_t riff = track.size - 8, data = track.size - 44;
            std::memcpy(header + 4, &riff, 4);
            std::memcpy(header + 40, &data, 4);
            if (write(fd, header, sizeof header) != sizeof header) std::perror("write");
        }
        if (ftruncate(fd, track.size) != 0) std::perror("ftruncate");
        close(fd);
        set.tracks.push_back(track);
    }
    return set;
}

uint64_t bytesWritten = 0;
double scanSeconds = 0;  // the part of the engine's time spent reading the folder

bool countingWrite(FileHandle file, const void* data, uint32_t count, uint32_t* transferred) {
    bool ok = nativeSystemCalls().writeFile(file, data, count, transferred);
    bytesWritten += *transferred;
    return ok;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Trackmend's engine as the command line runs it: the scan, then the repair.
double repairWithEngine(const BenchSet& set) {
    static SystemCalls counting = nativeSystemCalls();
    counting.writeFile = countingWrite;
    systemCalls = &counting;
    std::snprintf(benchTrackPath, sizeof benchTrackPath, "%s/", set.folder.c_str());
    auto start = std::chrono::steady_clock::now();
    selectTitle(set.row);
    scanTrackFolder(nullptr);
    scanSeconds += secondsSince(start);
    uint32_t failures = runRepair(nullptr, RepairOptions{false}).failures;
    double seconds = secondsSince(start);
    systemCalls = &nativeSystemCalls();
    if (chdir("/") != 0) std::perror("chdir");  // the scan made the set's folder current
    if (failures != 0) std::fprintf(stderr, "repair_bench: the engine had %u failures\n", failures);
    return seconds;
}

double repairWithFewestCalls(const BenchSet& set) {
    static std::vector<char> zeros;
    auto start = std::chrono::steady_clock::now();
    for (const Track& track : set.tracks) {
        if (track.size == track.target) continue;
        int fd = open(track.path.c_str(), O_WRONLY);
        if (track.audio) {
            uint32_t riff = track.target - 8, data = track.target - 44;
            bytesWritten += pwrite(fd, &riff, 4, 4) + pwrite(fd, &data, 4, 40);
        }
        if (track.target < track.size) {
            if (ftruncate(fd, track.target) != 0) std::perror("ftruncate");
        } else {
            zeros.resize(std::max<size_t>(zeros.size(), track.target - track.size));
            bytesWritten += pwrite(fd, zeros.data(), track.target - track.size, track.size);
        }
        close(fd);
    }
    double seconds = secondsSince(start);
    return seconds;
}

// Peak resident memory, in KiB, of a fresh process running the command.
long peakMemoryOf(const std::vector<std::string>& command) {
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        std::vector<char*> arguments;
        for (const std::string& part : command) arguments.push_back(const_cast<char*>(part.c_str()));
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

struct Figures {
    double seconds;
    uint64_t bytes;
    double scanSeconds;
};

Figures measure(double (*repair)(const BenchSet&), const std::vector<int>& rows, const std::string& base, int rounds) {
    Figures best{1e9, 0, 0};
    for (int round = 0; round < rounds; ++round) {
        std::vector<BenchSet> sets;
        for (int row : rows) sets.push_back(makeSet(row, base + "/" + std::to_string(row)));
        bytesWritten = 0;
        scanSeconds = 0;
        double seconds = 0;
        for (const BenchSet& set : sets) seconds += repair(set);
        if (seconds < best.seconds) best = Figures{seconds, bytesWritten, scanSeconds};
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // The baseline's own memory is measured in a process of its own.
    if (argc == 4 && std::strcmp(argv[1], "--fewest-calls") == 0) {
        repairWithFewestCalls(makeSet(std::atoi(argv[2]), argv[3]));
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: repair_bench TRACKMEND [ROUNDS]\n");
        return 2;
    }
    static char reportBuffer[kReportBufferSize];
    appState.reportBuffer = reportBuffer;
    appState.waveResizeLimitBytes = 3 * kBytesPerSecond;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

    int ninetyNine = 0;
    while (summarizeTitle(ninetyNine).trackCount != 99) ++ninetyNine;
    const std::vector<int> rows = {ninetyNine, 0};
    char base[] = "/tmp/trackmend-bench-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;

    Figures engine = measure(repairWithEngine, rows, base, rounds);
    Figures fewest = measure(repairWithFewestCalls, rows, base, rounds);
    long engineMemory = 0, fewestMemory = 0;
    for (int row : rows) {
        std::string folder = std::string(base) + "/" + std::to_string(row);
        makeSet(row, folder);
        engineMemory = std::max(engineMemory, peakMemoryOf({argv[1], "repair", std::to_string(row), folder}));
        fewestMemory = std::max(fewestMemory, peakMemoryOf({"/proc/self/exe", "--fewest-calls", std::to_string(row), folder}));
    }
    std::system(("rm -rf '" + std::string(base) + "'").c_str());

    std::printf("Repair of a 99-track set (row %d) and a 28-track set (row 0), best of %d rounds\n", ninetyNine, rounds);
    std::printf("%-22s %12s %16s %16s\n", "", "time (ms)", "bytes written", "peak memory KiB");
    std::printf("%-22s %12.3f %16llu %16ld\n", "trackmend", engine.seconds * 1000, (unsigned long long)engine.bytes,
                engineMemory);
    std::printf("%-22s %12.3f\n", "  of which the scan", engine.scanSeconds * 1000);
    std::printf("%-22s %12.3f %16llu %16ld\n", "fewest system calls", fewest.seconds * 1000,
                (unsigned long long)fewest.bytes, fewestMemory);
    std::printf("%-22s %12.2f %16.3f %16.2f\n", "ratio", engine.seconds / fewest.seconds,
                double(engine.bytes) / double(fewest.bytes), double(engineMemory) / double(fewestMemory));
    std::printf("trackmend also reads every header it changes and writes the CUE sheets; the baseline\n"
                "neither reads the folder nor checks a header.\n");
    return 0;
}
