#include "cli/arguments/options.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/limits.h"

int usageError(const char* command, const char* format, ...) {
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (*command != '\0') {
        std::fprintf(stderr, "trackmend %s: %s (see 'trackmend %s --help')\n", command, message, command);
    } else {
        std::fprintf(stderr, "trackmend: %s (see 'trackmend --help')\n", message);
    }
    return kExitUsage;
}

int nextOption(int argc, char** argv, const char* shortOptions, const struct option* longOptions) {
    opterr = 0;
    int option = getopt_long(argc, argv, shortOptions, longOptions, nullptr);
    if (option == '?' || option == ':') {
        usageError(argv[0], "bad option or missing value '%s'", argv[optind - 1]);
        return '?';
    }
    return option;
}

bool takeHelpOption(int argc, char** argv, const char* help, int* exitCode) {
    static const struct option kOptions[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') std::fputs(help, stdout);
        *exitCode = option == 'h' ? kExitOk : kExitUsage;
        return false;
    }
    return true;
}

bool parseLimit(const char* command, const char* text, uint32_t* seconds) {
    const unsigned long most = 0xFFFFFFFFu / kBytesPerSecond;
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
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
