#pragma once
#include <string>
#include <vector>

// A command's help, the one source of everything said about it: its own
// 'trackmend COMMAND --help', its lines in the general help, and its part of
// the manual page, which cli/make_manual.py makes from those two texts.
//
// An option is added to a command's help where the command takes it: its
// name and value in each form that takes it (so the usage lines and the
// general help name it), and a line or more in options. Each part is plain
// text as it is printed, lines of at most 80 columns; a part the command has
// nothing for says so ("Writes nothing.").
struct CommandHelp {
    const char* name;
    // Each way to call the command, what follows its name: every argument
    // and option that form takes ("[TITLE] PATH [--limit SECONDS] [--json]").
    std::vector<const char*> forms;
    const char* summary;      // what it does, in words that fit a line or two
    const char* description;  // paragraphs: how it does it, and what it takes
    const char* options;      // "  --name VALUE  words" lines, -h, --help last
    const char* json;         // the keys of the document --json prints
    const char* files;        // the files it writes, and where
    const char* exitCodes;    // "  N  words" lines
};

// The whole of 'trackmend COMMAND --help': the usage lines, then each part
// under its heading.
std::string commandHelpText(const CommandHelp& help);

// The command's lines in the general help: each form, then the summary.
std::string commandOverview(const CommandHelp& help);
