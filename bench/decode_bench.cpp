// Decodes a set of 11 MP3 tracks (row 162, High Grenadier (J): 18 minutes)
// with `trackmend repair` and with `mpg123 -w` (the decoder library's own
// tool, one process a track), one track after another and two at a time,
// whole processes, in turns, each on the same set restored before every run;
// times `trackmend check` of the set too, against an earlier build's when one
// is given. Prints the median times, the medians of the pairwise ratios and
// trackmend's peak memory.
//
// Usage: decode_bench TRACKMEND [ROUNDS] [EARLIER_TRACKMEND]
//        (needs ffmpeg, mpg123, xargs and GNU time)
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: decode_bench TRACKMEND [ROUNDS] [EARLIER_TRACKMEND]\n");
        return 2;
    }
    std::string trackmend = argv[1];
    int pairs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string earlier = argc > 3 ? argv[3] : "";
    char base[] = "/tmp/trackmend-decode-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;
    std::string folder = std::string(base) + "/set", source = std::string(base) + "/source";

    EncodedSet encoded(kRow, source, "mp3", "libmp3lame -b:a 192k");
    const std::vector<std::string>& mp3s = encoded.compressed();
    auto restore = [&]() { encoded.restoreInto(folder); };
    std::string repair = trackmend + " repair " + std::to_string(kRow) + " '" + folder + "' --limit 24000";
    std::string check = trackmend + " check " + std::to_string(kRow) + " '" + folder + "' --limit 24000";
    std::string earlierCheck = earlier + " check " + std::to_string(kRow) + " '" + folder + "' --limit 24000";
    std::string serial, list;
    for (const std::string& mp3 : mp3s) {
        std::string stem = folder + "/" + mp3.substr(0, mp3.size() - 4);
        serial += (serial.empty() ? "" : " && ") + std::string("mpg123 -q -w '") + stem + ".wav' '" + stem + ".mp3'";
        list += stem + "\\n";
    }
    std::string pairwise = "printf '" + list + "' | xargs -d '\\n' -P 2 -I{} mpg123 -q -w {}.wav {}.mp3";
    // Each round times every command once, in an order that turns with the round.
    std::vector<std::string> commands = {repair, "sh -c \"" + serial + "\"", pairwise, check};
    if (!earlier.empty()) commands.push_back(earlierCheck);
    std::vector<std::vector<double>> times(commands.size());
    std::vector<double> toSerial, toPairwise, toEarlier;
    for (int pair = 0; pair < pairs; ++pair) {
        std::vector<double> round = timedRound(commands, pair, restore);
        for (size_t c = 0; c < commands.size(); ++c) times[c].push_back(round[c]);
        toSerial.push_back(round[0] / round[1]);
        toPairwise.push_back(round[0] / round[2]);
        if (!earlier.empty()) toEarlier.push_back(round[3] / round[4]);
    }
    restore();
    long kib = peakMemoryKib(repair);
    std::printf("%zu MP3 tracks, %.1f minutes of audio, %d rounds\n", mp3s.size(), encoded.seconds() / 60, pairs);
    std::printf("  trackmend repair              median %8.3f s   peak memory %ld KiB\n", median(times[0]), kib);
    std::printf("  mpg123 -w, one after another  median %8.3f s\n", median(times[1]));
    std::printf("  mpg123 -w, two at a time      median %8.3f s\n", median(times[2]));
    std::printf("  repair to one after another   median ratio %.3f (goal: 0.65 at most on 2 CPUs)\n", median(toSerial));
    std::printf("  repair to two at a time       median ratio %.3f\n", median(toPairwise));
    std::printf("  trackmend check               median %8.3f s\n", median(times[3]));
    if (!earlier.empty()) {
        std::printf("  earlier trackmend check       median %8.3f s\n", median(times[4]));
        std::printf("  check to the earlier check    median ratio %.3f (goal: 0.7 at most)\n", median(toEarlier));
    }
    shell("rm -rf '" + std::string(base) + "'");
    return 0;
}
