#pragma once
#include <functional>
#include <string>
#include <vector>

// Wall time of a shell command run as a whole process, its output dropped.
// The command's exit code is not judged: a check of damaged sets ends in 1.
double timedCommand(const std::string& command);

double median(std::vector<double> values);

// One round of whole-process runs: each command timed once (timedCommand),
// before() run ahead of each, in an order that turns with the round's
// number, so that no command always comes first after the same other.
// The times come in the commands' order.
std::vector<double> timedRound(const std::vector<std::string>& commands, int round,
                               const std::function<void()>& before);

// The peak memory of a shell command run as a whole process, in KiB, as GNU
// time measures it; -1 when it could not be measured.
long peakMemoryKib(const std::string& command);

struct ProcessRun {
    double seconds;
    int status;  // the exit code, or -1 for a process ended by a signal
};

// Wall time of a program started directly (no shell), standard output
// dropped: for runs of a few milliseconds, where a shell would be most of it.
// A child's peak memory counts its parent's pages until the exec, so these
// runs say nothing of memory.
ProcessRun runProcess(const std::vector<std::string>& command);
