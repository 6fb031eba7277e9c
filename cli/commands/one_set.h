#pragma once
#include <cstdint>
#include <optional>

#include "cli/arguments/options.h"
#include "cli/commands/set_result.h"
#include "cli/help/command_help.h"

// check and repair of the one set that [TITLE] PATH name: the report, or with
// json one JSON document (folder, row, title, status, detail, tracks and the
// report's text); the exit code of its outcome.
CommandEnd runOneSet(const char* command, int argc, char** argv, const SetOptions& options, Output output);

// check and repair: their options (--limit, --json, --library, and for repair
// --force), then one set or a library. help is the command's own.
CommandEnd runSetCommand(const char* command, int argc, char** argv, const CommandHelp& help, SetWork work);

// For a command that needs the set exact (verify, export): the set [TITLE]
// PATH name, opened as check opens it. Empty where it is not exact, or the
// arguments name no set: with text output check's report and what to do
// (a repair, another title or other names, other files) go to standard
// error, followed by consequence; with JSON a document of the set (folder,
// row, title, status, detail, no tracks); end says how the command ends.
std::optional<OpenedSet> openExactSet(const char* command, const char* consequence, int argc, char** argv,
                                      Output output, CommandEnd* end);
