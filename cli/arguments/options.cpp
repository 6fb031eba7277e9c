/*
 * Says errors on standard error and reads the options that commands share. sayError and usageError
 * both go through say, which also keeps the message in lastError, so that a JSON answer can repeat
 * it. nextOption wraps getopt_long and reports bad options itself; its callers loop until -1 and
 * then find their operands from optind on.
 */
#include "disc/cd_audio.h"
#include "cli/arguments/options.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/limits.h"

namespace {

std::string lastError;

void say(const char* command, const std::string& message) {
    lastError = message;
    if (*command != '\0') {
        std::fprintf(stderr, "trackmend %s: %s\n", command, message.c_str());
    } else {
        std::fprintf(stderr, "trackmend: %s\n", message.c_str());
    }
}

}  // namespace

void sayError(const char* command, const char* format, ...) {
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    say(command, message);
}

const std::string& lastErrorSaid() { return lastError; }

int usageError(const char* command, const char* format, ...) {
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    std::string help = *command != '\0' ? std::string("trackmend ") + command + " --help" : "trackmend --help";
    say(command, std::string(message) + " (see '" + help + "')");
    return kExitUsage;
}

int nextOption(int argc, char** argv, const char* shortOptions, const struct option* longOptions) {
    // getopt's own messages are turned off, since the error is worded below and must reach
    // lastError.
    opterr = 0;
    int option = getopt_long(argc, argv, shortOptions, longOptions, nullptr);
    if (option == '?' || option == ':') {
        // A short option stands in a cluster ("-set"): getopt may still be
        // inside it, so the argument named is the cluster that holds it.
        auto holds = [](const char* argument, int wanted) {
            return argument[0] == '-' && argument[1] != '-' && std::strchr(argument + 1, wanted) != nullptr;
        };
        // optind has moved past a finished argument, but not past a cluster still being read. For
        // '-xh' with x unknown it still points at '-xh', so argv[optind - 1] is the argument
        // before it, and the next test moves on to the cluster.
        const char* given = argv[optind - 1];
        bool longOption = std::strncmp(given, "--", 2) == 0;
        if (!longOption && optopt != 0 && !holds(given, optopt) && optind < argc && holds(argv[optind], optopt)) {
            given = argv[optind];
        }
        if (!longOption && optopt != 0 && holds(given, optopt) && std::strlen(given) > 2) {
            usageError(argv[0], "unknown option '-%c' in '%s'", optopt, given);
        } else {
            usageError(argv[0], "bad option or missing value '%s'", given);
        }
        return '?';
    }
    return option;
}

bool takeHelpOption(int argc, char** argv, const char* help, int* exitCode) {
    static const struct option kOptions[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    // The body returns at the first option found, so the loop is passed only when there is none.
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') std::fputs(help, stdout);
        *exitCode = option == 'h' ? kExitOk : kExitUsage;
        return false;
    }
    return true;
}

bool parseLimit(const char* command, const char* text, uint32_t* seconds) {
    // Rounded down, so that the seconds times kBytesPerSecond still fit in 32 bits.
    const unsigned long most = 0xFFFFFFFFu / kBytesPerSecond;
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    // strtoul takes leading blanks and signs, and '-1' would wrap to a huge value, so the first
    // character must be a digit. '10s' stops at the s, an empty text fails the digit test, and an
    // overflow gives ULONG_MAX, which is above most.
    if (*text < '0' || *text > '9' || *end != '\0' || value == 0 || value > most) {
        usageError(command, "--limit takes whole seconds from 1 to %lu, not '%s'", most, text);
        return false;
    }
    *seconds = static_cast<uint32_t>(value);
    return true;
}

bool standardErrorIsTerminal() {
#ifdef _WIN32
    static const bool terminal = _isatty(_fileno(stderr)) != 0;
#else
    static const bool terminal = isatty(STDERR_FILENO) != 0;
#endif
    return terminal;
}
