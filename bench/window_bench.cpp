// Repairs a set of 11 Ogg Vorbis tracks (row 162, High Grenadier (J): 18
// minutes) through the Windows program's window (window_repair.exe: the
// title chosen, the folder scanned, Repair, the work on its thread with the
// status line and the bar) and with the Windows command line's `trackmend.exe
// repair`, both whole processes under one Wine, in turns, each on the same
// set restored before every run. Prints the median times and the median of
// the pairwise ratios: the window's progress must not slow its work down.
//
// Usage: window_bench WINDOW_REPAIR_EXE TRACKMEND_EXE [ROUNDS]
//        (with Wine's settings sourced from scripts/wine-env.sh and a DISPLAY;
//        needs ffmpeg with libvorbis)
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/encoded_set.h"
#include "bench/process_timing.h"
#include "catalogue/title_summary.h"

namespace {

constexpr int kRow = 162;

int shell(const std::string& command) { return std::system(command.c_str()); }

// The path Wine's programs see for a path of this system: its Z: drive.
std::string underWine(const std::string& path) {
    std::string windows = "Z:" + path;
    for (char& c : windows) c = c == '/' ? '\\' : c;
    return windows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_bench WINDOW_REPAIR_EXE TRACKMEND_EXE [ROUNDS]\n");
        return 2;
    }
    std::string window = argv[1], trackmend = argv[2];
    int pairs = argc > 3 ? std::atoi(argv[3]) : 5;
    char base[] = "/tmp/trackmend-window-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;
    std::string folder = std::string(base) + "/set", source = std::string(base) + "/source";

    EncodedSet encoded(kRow, source, "ogg", "libvorbis -q:a 5");
    auto restore = [&]() { encoded.restoreInto(folder); };
    std::string set = underWine(folder);
    std::vector<std::string> commands = {
        "wine '" + window + "' " + std::to_string(kRow) + " '" + set + "'",
        "wine '" + trackmend + "' repair " + std::to_string(kRow) + " '" + set + "'"};
    // Each repair must have done its work, or its time says nothing.
    for (const std::string& command : commands) {
        restore();
        if (shell(command + " >/dev/null 2>&1") != 0) {
            std::fprintf(stderr, "window_bench: %s did not repair the set\n", command.c_str());
            return 1;
        }
    }
    std::vector<std::vector<double>> times(commands.size());
    std::vector<double> ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        std::vector<double> round = timedRound(commands, pair, restore);
        for (size_t c = 0; c < commands.size(); ++c) times[c].push_back(round[c]);
        ratios.push_back(round[0] / round[1]);
    }
    std::printf("%u tracks, %.1f minutes of Ogg Vorbis audio, %d rounds\n", summarizeTitle(kRow).trackCount,
                encoded.seconds() / 60, pairs);
    std::printf("  the window's repair            median %8.3f s\n", median(times[0]));
    std::printf("  trackmend.exe repair           median %8.3f s\n", median(times[1]));
    std::printf("  window to command line         median ratio %.3f\n", median(ratios));
    shell("rm -rf '" + std::string(base) + "'");
    return 0;
}
