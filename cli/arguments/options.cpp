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
#include "core/text_format.h"
#include "report/line_safe.h"
#include "work/open_set.h"

namespace {

// The message on its one line, whatever the names in it hold; the JSON
// document that may carry it escapes them its own way.
std::string say(const char* command, const std::string& message) {
    std::string shown = controlsVisible(message, false);
    if (*command != '\0') {
        std::fprintf(stderr, "trackmend %s: %s\n", command, shown.c_str());
    } else {
        std::fprintf(stderr, "trackmend: %s\n", shown.c_str());
    }
    return message;
}

std::string usageMessage(const char* command, const char* format, va_list arguments) TRACKMEND_PRINTF(2, 0);
std::string usageMessage(const char* command, const char* format, va_list arguments) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, arguments);
    std::string help = *command != '\0' ? std::string("trackmend ") + command + " --help" : "trackmend --help";
    return say(command, std::string(message) + " (see '" + help + "')");
}

}  // namespace

std::string sayError(const char* command, const char* format, ...) {
    va_list arguments, again;
    va_start(arguments, format);
    va_copy(again, arguments);
    // A path in the message may be as long as any the system takes.
    std::string message(std::vsnprintf(nullptr, 0, format, arguments) + size_t(1), '\0');
    std::vsnprintf(&message[0], message.size(), format, again);
    va_end(again);
    va_end(arguments);
    message.pop_back();
    return say(command, message);
}

CommandEnd usageError(const char* command, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string line = usageMessage(command, format, arguments);
    va_end(arguments);
    return CommandEnd(kExitUsage, line);
}

std::string usageLine(const char* command, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string line = usageMessage(command, format, arguments);
    va_end(arguments);
    return line;
}

int OptionReader::next() {
    opterr = 0;
    int option = getopt_long(argc_, argv_, shortOptions_, longOptions_, nullptr);
    if (option == '?' || option == ':') {
        // A short option stands in a cluster ("-set"): getopt may still be
        // inside it, so the argument named is the cluster that holds it.
        auto holds = [](const char* argument, int wanted) {
            return argument[0] == '-' && argument[1] != '-' && std::strchr(argument + 1, wanted) != nullptr;
        };
        const char* given = argv_[optind - 1];
        bool longOption = std::strncmp(given, "--", 2) == 0;
        if (!longOption && optopt != 0 && !holds(given, optopt) && optind < argc_ && holds(argv_[optind], optopt)) {
            given = argv_[optind];
        }
        if (!longOption && optopt != 0 && holds(given, optopt) && std::strlen(given) > 2) {
            error_ = usageLine(argv_[0], "unknown option '-%c' in '%s'", optopt, given);
        } else {
            error_ = usageLine(argv_[0], "bad option or missing value '%s'", given);
        }
        return '?';
    }
    return option;
}

bool parseLimit(const char* command, const char* text, uint32_t* seconds, std::string* error) {
    const unsigned long most = kMostLimitSeconds;
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || value == 0 || value > most) {
        *error = usageLine(command, "--limit takes whole seconds from 1 to %lu, not '%s'", most, text);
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
