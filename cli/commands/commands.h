#pragma once
#include "cli/arguments/options.h"

// Each command takes its own arguments, the command's name first, and
// returns how it ended: the process's exit code, and where it stopped before
// its result, why.
CommandEnd runTitlesCommand(int argc, char** argv);
CommandEnd runShowCommand(int argc, char** argv);
CommandEnd runIdentifyCommand(int argc, char** argv);
CommandEnd runCheckCommand(int argc, char** argv);
CommandEnd runRepairCommand(int argc, char** argv);
CommandEnd runExportCommand(int argc, char** argv);
CommandEnd runVerifyCommand(int argc, char** argv);
