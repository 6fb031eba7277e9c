#pragma once
#include <string>
#include <vector>

#include "cli/help/command_help.h"

// 'trackmend --help': what the program does, every command's forms with
// their options and what each does, and the exit codes of them all, on one
// screen of 80 columns.
std::string programHelpText(const std::vector<const CommandHelp*>& commands);

// 'trackmend --version': the version, and the licences of the program, of
// its data and of the libraries in it.
std::string versionText();
