// What a start costs: the whole process `trackmend --help` against a C
// program that does nothing (bench/do_nothing.c), both started directly, in
// alternating pairs. Prints the median times and the median of the pairwise
// ratios.
//
// Usage: start_bench TRACKMEND DO_NOTHING [PAIRS]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/process_timing.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: start_bench TRACKMEND DO_NOTHING [PAIRS]\n");
        return 2;
    }
    std::vector<std::string> help = {argv[1], "--help"}, nothing = {argv[2]};
    int pairs = argc > 3 ? std::atoi(argv[3]) : 501;
    std::vector<double> ours, floor, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        bool oursFirst = pair % 2 == 0;
        ProcessRun first = runProcess(oursFirst ? help : nothing);
        ProcessRun second = runProcess(oursFirst ? nothing : help);
        const ProcessRun& a = oursFirst ? first : second;
        const ProcessRun& b = oursFirst ? second : first;
        if (a.status != 0 || b.status != 0) {
            std::fprintf(stderr, "start_bench: exit codes %d (trackmend) and %d (do nothing)\n", a.status, b.status);
            return 1;
        }
        ours.push_back(a.seconds);
        floor.push_back(b.seconds);
        ratios.push_back(a.seconds / b.seconds);
    }
    std::printf("start, %d pairs\n", pairs);
    std::printf("  trackmend --help   median %7.3f ms\n", median(ours) * 1000);
    std::printf("  do-nothing C       median %7.3f ms\n", median(floor) * 1000);
    std::printf("  median of the pairwise ratios %.2f (goal: 1.2 at most)\n", median(ratios));
    return 0;
}
