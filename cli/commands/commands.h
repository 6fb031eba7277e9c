#pragma once

// Each command takes its own arguments, the command's name first, and
// returns the process's exit code.
int runTitlesCommand(int argc, char** argv);
int runShowCommand(int argc, char** argv);
int runIdentifyCommand(int argc, char** argv);
int runCheckCommand(int argc, char** argv);
int runRepairCommand(int argc, char** argv);
int runExportCommand(int argc, char** argv);
int runVerifyCommand(int argc, char** argv);
