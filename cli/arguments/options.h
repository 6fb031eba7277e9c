#pragma once
#include <getopt.h>

#include <cstdint>
#include <string>

// Exit codes that scripts can rely on.
constexpr int kExitOk = 0;
constexpr int kExitSizesWrong = 1;  // check: repairable; repair: the run had failures; titles: no match
constexpr int kExitUsage = 2;       // bad arguments, or a path or title that cannot be used
constexpr int kExitSetUnfit = 3;    // the files do not fit the title
constexpr int kExitReportLost = 4;  // standard output could not take the report
constexpr int kExitPartial = 5;     // verify: every track with redump data matches, but some have none

// A one-line error of command (empty: the program's own) on standard error.
// The run keeps it as its last word, for a JSON document that must answer
// even when the command could not go on.
void sayError(const char* command, const char* format, ...) __attribute__((format(printf, 2, 3)));
const std::string& lastErrorSaid();

// A one-line usage error on standard error, pointing at the help; returns
// kExitUsage.
int usageError(const char* command, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Parses a command's options with getopt_long; returns the option character,
// -1 at the first operand, or '?' after reporting a bad option.
int nextOption(int argc, char** argv, const char* shortOptions, const struct option* longOptions);

// The --limit option's whole seconds, 1 up to those whose bytes fit in 32
// bits; reports a usage error and returns false for anything else.
bool parseLimit(const char* command, const char* text, uint32_t* seconds);

// Whether standard error is a terminal: progress lines go there only then.
bool standardErrorIsTerminal();

// For a command whose only option is --help: shows help and sets exitCode,
// or reports a bad option; returns true when the command should go on.
bool takeHelpOption(int argc, char** argv, const char* help, int* exitCode);
