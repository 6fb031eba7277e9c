#pragma once

#include "cli/arguments/options.h"
#include "cli/help/command_help.h"

// Each command takes its own arguments, the command's name first, and
// returns how it ended: the process's exit code, and where it stopped before
// its result, why. Its help is beside it, in its own file.
CommandEnd runTitlesCommand(int argc, char** argv);
CommandEnd runShowCommand(int argc, char** argv);
CommandEnd runIdentifyCommand(int argc, char** argv);
CommandEnd runCheckCommand(int argc, char** argv);
CommandEnd runRepairCommand(int argc, char** argv);
CommandEnd runExportCommand(int argc, char** argv);
CommandEnd runVerifyCommand(int argc, char** argv);

extern const CommandHelp kTitlesHelp;
extern const CommandHelp kShowHelp;
extern const CommandHelp kIdentifyHelp;
extern const CommandHelp kCheckHelp;
extern const CommandHelp kRepairHelp;
extern const CommandHelp kVerifyHelp;
extern const CommandHelp kExportHelp;
