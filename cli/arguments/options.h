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

// What a command came to: its exit code and, where it stopped before its
// result (a usage error, a DAT that cannot be read), the line that said
// why, which a JSON document must answer with.
struct CommandEnd {
    int exitCode;
    bool stopped = false;
    std::string error;

    CommandEnd(int code) : exitCode(code) {}  // NOLINT: a command's result is its exit code
    CommandEnd(int code, std::string said) : exitCode(code), stopped(true), error(std::move(said)) {}
};

// A one-line error of command (empty: the program's own) on standard error;
// returns the line, for a command that stops there to hand back.
std::string sayError(const char* command, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A one-line usage error on standard error, pointing at the help: the end of
// a command that stops there (kExitUsage). The line alone, where a step
// hands it back to its command.
CommandEnd usageError(const char* command, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string usageLine(const char* command, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A command's options, read one by one with getopt_long.
class OptionReader {
public:
    OptionReader(int argc, char** argv, const char* shortOptions, const struct option* longOptions)
        : argc_(argc), argv_(argv), shortOptions_(shortOptions), longOptions_(longOptions) {}
    // The option's character, -1 at the first operand, or '?' after saying
    // what is wrong.
    int next();
    // The end of a command whose options are wrong.
    CommandEnd refused() const { return CommandEnd(kExitUsage, error_); }

private:
    int argc_;
    char** argv_;
    const char* shortOptions_;
    const struct option* longOptions_;
    std::string error_;
};

// The --limit option's whole seconds, 1 up to those whose bytes fit in 32
// bits; for anything else says a usage error (the line in error) and
// returns false.
bool parseLimit(const char* command, const char* text, uint32_t* seconds, std::string* error);

// Whether standard error is a terminal: progress lines go there only then.
bool standardErrorIsTerminal();
