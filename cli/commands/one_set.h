#pragma once
#include <cstdint>

#include "cli/commands/set_result.h"
#include "cli/help/command_help.h"

// check and repair of the one set that [TITLE] PATH names: the report, or with
// json one JSON document (folder, row, title, status, detail, tracks and the
// report's text); the exit code of its outcome.
int runOneSet(const char* command, int argc, char** argv, const SetOptions& options, Output output);

// check and repair: their options (--limit, --json, --library, and for repair
// --force), then one set or a library. help is the command's own.
int runSetCommand(const char* command, int argc, char** argv, const CommandHelp& help, SetWork work);
