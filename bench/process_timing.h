#pragma once
#include <string>
#include <vector>

// Wall time of a shell command run as a whole process, its output dropped.
double timedCommand(const std::string& command);

double median(std::vector<double> values);
