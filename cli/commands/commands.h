#pragma once

#include "cli/help/command_help.h"

// Each command takes its own arguments, the command's name first, and
// returns the process's exit code. Its help is beside it, in its own file.
int runTitlesCommand(int argc, char** argv);
int runShowCommand(int argc, char** argv);
int runIdentifyCommand(int argc, char** argv);
int runCheckCommand(int argc, char** argv);
int runRepairCommand(int argc, char** argv);
int runExportCommand(int argc, char** argv);
int runVerifyCommand(int argc, char** argv);

extern const CommandHelp kTitlesHelp;
extern const CommandHelp kShowHelp;
extern const CommandHelp kIdentifyHelp;
extern const CommandHelp kCheckHelp;
extern const CommandHelp kRepairHelp;
extern const CommandHelp kVerifyHelp;
extern const CommandHelp kExportHelp;
