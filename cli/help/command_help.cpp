#include "cli/help/command_help.h"

namespace {

constexpr size_t kWidth = 80;

// words broken into lines of at most kWidth columns, the first behind first,
// the others behind rest. Only a space outside brackets breaks a line, and
// not the one between an option and its value, so that "--out DIR" and
// "[--for DEVICE | --format bin|chd]" stay whole.
std::string wrapped(const std::string& words, const std::string& first, const std::string& rest) {
    std::vector<std::string> pieces(1);
    int depth = 0;
    for (size_t k = 0; k < words.size(); ++k) {
        char c = words[k];
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        bool valueFollows = pieces.back().compare(0, 2, "--") == 0 && k + 1 < words.size() && words[k + 1] != '-' &&
                            words[k + 1] != '[';
        if (c == ' ' && depth == 0 && !valueFollows) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    std::string text, line = first;
    bool lineEmpty = true;
    for (const std::string& piece : pieces) {
        if (!lineEmpty && line.size() + 1 + piece.size() > kWidth) {
            text += line + "\n";
            line = rest;
            lineEmpty = true;
        }
        line += (lineEmpty ? "" : " ") + piece;
        lineEmpty = false;
    }
    return text + line + "\n";
}

}  // namespace

std::string commandHelpText(const CommandHelp& help) {
    std::string text;
    std::string command = std::string("trackmend ") + help.name + " ";
    for (size_t k = 0; k < help.forms.size(); ++k) {
        std::string lead = (k == 0 ? "Usage: " : "       ") + command;
        text += wrapped(help.forms[k], lead, std::string(lead.size(), ' '));
    }
    text += std::string("\n") + help.description;
    text += std::string("\nOptions:\n") + help.options;
    text += std::string("\nJSON output:\n") + help.json;
    text += std::string("\nFiles written:\n") + help.files;
    text += std::string("\nExit codes:\n") + help.exitCodes;
    return text;
}

std::string commandOverview(const CommandHelp& help) {
    std::string text;
    std::string command = std::string("  ") + help.name + " ";
    for (const char* form : help.forms) text += wrapped(form, command, std::string(command.size() + 4, ' '));
    return text + wrapped(help.summary, "        ", "        ");
}
