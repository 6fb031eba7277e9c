#include "bench/process_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>

double timedCommand(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    // A command's own exit code is its verdict (a library check of damaged
    // sets ends in 1); only a command that could not start is reported.
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    if (status == -1 || (WIFEXITED(status) && WEXITSTATUS(status) == 127)) {
        std::fprintf(stderr, "benchmark: could not run: %s\n", command.c_str());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
