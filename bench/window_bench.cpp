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

#include "bench/process_timing.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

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

    // One Ogg Vorbis file per audio slot, each of its slot's length, and the
    // data tracks at their sizes.
    shell("mkdir -p '" + source + "'");
    std::vector<std::string> datas;
    TitleSummary summary = summarizeTitle(kRow);
    double seconds = 0;
    for (uint32_t k = 0; k < summary.trackCount; ++k) {
        const TrackSpec& track = titleTable[kRow].tracks[k];
        char name[32];
        std::snprintf(name, sizeof name, "Track-%02u.%s", k + 1, track.isAudio ? "ogg" : "iso");
        if (!track.isAudio) {
            datas.push_back(std::string(name) + ":" + std::to_string(track.byteSize));
            continue;
        }
        uint32_t samples = (track.byteSize - 44) / 4;
        seconds += samples / 44100.0;
        shell("ffmpeg -nostdin -loglevel error -f lavfi -i 'sine=frequency=440:sample_rate=44100:duration=" +
              std::to_string(samples / 44100 + 1) + "' -f lavfi -i 'anoisesrc=a=0.05:r=44100:duration=" +
              std::to_string(samples / 44100 + 1) + "' -filter_complex 'amix=inputs=2,atrim=end_sample=" +
              std::to_string(samples) + "' -ac 2 -ar 44100 -c:a libvorbis -q:a 5 '" + source + "/" + name + "'");
    }
    auto restore = [&]() {
        shell("rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cp '" + source + "'/*.ogg '" + folder + "'");
        for (const std::string& data : datas) {
            size_t colon = data.find(':');
            shell("truncate -s " + data.substr(colon + 1) + " '" + folder + "/" + data.substr(0, colon) + "'");
        }
    };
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
        std::vector<double> round(commands.size());
        for (size_t i = 0; i < commands.size(); ++i) {
            size_t c = (i + size_t(pair)) % commands.size();
            restore();
            round[c] = timedCommand(commands[c]);
            times[c].push_back(round[c]);
        }
        ratios.push_back(round[0] / round[1]);
    }
    std::printf("%u tracks, %.1f minutes of Ogg Vorbis audio, %d rounds\n", summary.trackCount, seconds / 60, pairs);
    std::printf("  the window's repair            median %8.3f s\n", median(times[0]));
    std::printf("  trackmend.exe repair           median %8.3f s\n", median(times[1]));
    std::printf("  window to command line         median ratio %.3f\n", median(ratios));
    shell("rm -rf '" + std::string(base) + "'");
    return 0;
}
