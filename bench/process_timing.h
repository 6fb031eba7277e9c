#pragma once
#include <string>
#include <vector>

// Wall time of a shell command run as a whole process, its output dropped.
// The command's exit code is not judged: a check of damaged sets ends in 1.
double timedCommand(const std::string& command);

double median(std::vector<double> values);
