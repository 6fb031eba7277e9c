/*
 * Times whole processes by wall clock and condenses the figures to a median. timedRound and
 * timedCommand go through a shell, so a command may hold pipes and quotes, while runProcess spawns
 * the program itself and hands back its exit code. Each call waits for its process to end, and no
 * state is kept between calls.
 */
#include "bench/process_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

double timedCommand(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    // A command's own exit code is its verdict (a library check of damaged
    // sets ends in 1); only a command that could not start is reported.
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    // 127 is the shell's code for a command it could not find; the time is returned even then.
    if (status == -1 || (WIFEXITED(status) && WEXITSTATUS(status) == 127)) {
        std::fprintf(stderr, "benchmark: could not run: %s\n", command.c_str());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<double> timedRound(const std::vector<std::string>& commands, int round,
                               const std::function<void()>& before) {
    std::vector<double> times(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        // With three commands, round 1 runs 1, 2, 0; storing by c puts the times back in the
        // commands' order. before() stays outside the measured time.
        size_t c = (i + size_t(round)) % commands.size();
        before();
        times[c] = timedCommand(commands[c]);
    }
    return times;
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; an even count gives
// the mean of the middle two: 1, 2, 4, 9 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long peakMemoryKib(const std::string& command) {
    char file[] = "/tmp/trackmend-memory-XXXXXX";
    int fd = mkstemp(file);
    if (fd < 0) return -1;
    // Only the name is needed: time opens the file itself through -o.
    close(fd);
    // -q: a command that ends in 1 (damaged sets) still gives its figure alone.
    std::system(("/usr/bin/time -q -f %M -o " + std::string(file) + " " + command + " >/dev/null 2>&1").c_str());
    long kib = -1;
    if (FILE* memory = std::fopen(file, "r")) {
        if (std::fscanf(memory, "%ld", &kib) != 1) kib = -1;
        std::fclose(memory);
    }
    unlink(file);
    return kib;
}

ProcessRun runProcess(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    // The pointers borrow the strings of command, and the null after them ends the list.
    for (const std::string& part : command) arguments.push_back(const_cast<char*>(part.c_str()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t child;
    // No search of PATH is made, so the first part must be a path to the program.
    if (posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status;
    waitpid(child, &status, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
