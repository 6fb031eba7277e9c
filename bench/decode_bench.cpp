// Decodes a set of MP3 tracks of about an hour of audio (row 0: 26 audio
// tracks) with `trackmend repair` and with `mpg123 -w` (the decoder library's
// own tool, one process a track), whole processes, alternately, each on the
// same set restored before every run, and prints the median times, the
// median of the pairwise ratios and trackmend's peak memory.
//
// Usage: decode_bench TRACKMEND [PAIRS]     (needs lame, mpg123 and GNU time)
#include <sys/stat.h>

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

constexpr int kRow = 0;

int shell(const std::string& command) { return std::system(command.c_str()); }



}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: decode_bench TRACKMEND [PAIRS]\n");
        return 2;
    }
    std::string trackmend = argv[1];
    int pairs = argc > 2 ? std::atoi(argv[2]) : 5;
    char base[] = "/tmp/trackmend-decode-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;
    std::string folder = std::string(base) + "/set", source = std::string(base) + "/source";

    // One encoded track per audio slot, each of its slot's length (a tone
    // over noise, so that the encoder has work to do).
    shell("mkdir -p '" + source + "'");
    std::vector<std::string> mp3s, datas;
    TitleSummary summary = summarizeTitle(kRow);
    double seconds = 0;
    for (uint32_t k = 0; k < summary.trackCount; ++k) {
        const TrackSpec& track = titleTable[kRow].tracks[k];
        char name[32];
        std::snprintf(name, sizeof name, "Track-%02u.%s", k + 1, track.isAudio ? "mp3" : "iso");
        if (!track.isAudio) {
            datas.push_back(std::string(name) + ":" + std::to_string(track.byteSize));
            continue;
        }
        double length = (track.byteSize - 44) / 176400.0;
        seconds += length;
        shell("ffmpeg -nostdin -loglevel error -f lavfi -i 'sine=frequency=440:duration=" + std::to_string(length) +
              "' -f lavfi -i 'anoisesrc=a=0.05:duration=" + std::to_string(length) +
              "' -filter_complex amix=inputs=2 -ac 2 -ar 44100 -c:a libmp3lame -b:a 192k '" + source + "/" + name +
              "'");
        mp3s.push_back(name);
    }
    auto restore = [&]() {
        shell("rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cp '" + source + "'/*.mp3 '" + folder + "'");
        for (const std::string& data : datas) {
            size_t colon = data.find(':');
            shell("truncate -s " + data.substr(colon + 1) + " '" + folder + "/" + data.substr(0, colon) + "'");
        }
    };
    std::string repair = trackmend + " repair " + std::to_string(kRow) + " '" + folder + "' --limit 24000";
    std::string tool;
    for (const std::string& mp3 : mp3s) {
        tool += (tool.empty() ? "" : " && ") + std::string("mpg123 -q -w '") + folder + "/" +
                mp3.substr(0, mp3.size() - 4) + ".wav' '" + folder + "/" + mp3 + "'";
    }
    std::vector<double> ours, theirs, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        double a, b;
        if (pair % 2 == 0) {
            restore(); a = timedCommand(repair);
            restore(); b = timedCommand("sh -c \"" + tool + "\"");
        } else {
            restore(); b = timedCommand("sh -c \"" + tool + "\"");
            restore(); a = timedCommand(repair);
        }
        ours.push_back(a);
        theirs.push_back(b);
        ratios.push_back(a / b);
    }
    restore();
    shell("/usr/bin/time -f %M -o '" + std::string(base) + "/memory' " + repair + " >/dev/null 2>&1");
    long kib = 0;
    if (FILE* memory = std::fopen((std::string(base) + "/memory").c_str(), "r")) {
        if (std::fscanf(memory, "%ld", &kib) != 1) kib = -1;
        std::fclose(memory);
    }
    std::printf("%zu MP3 tracks, %.1f minutes of audio, %d pairs\n", mp3s.size(), seconds / 60, pairs);
    std::printf("  trackmend repair  median %8.3f s   peak memory %ld KiB (goal: under 16,384)\n", median(ours), kib);
    std::printf("  mpg123 -w         median %8.3f s\n", median(theirs));
    std::printf("  median of the pairwise ratios %.3f (goal: 1.1 at most)\n", median(ratios));
    shell("rm -rf '" + std::string(base) + "'");
    return 0;
}
