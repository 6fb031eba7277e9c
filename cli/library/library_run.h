#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "cli/arguments/options.h"
#include "cli/commands/set_result.h"
#include "work/library_run.h"

// What one set of a library came to, in the command's words: its status and
// a few words for its line, its tracks as JSON, and the exit code it stands
// for.
struct SetLine {
    std::string status;
    std::string detail;
    nlohmann::json tracks;
    int exitCode;
};

// A command's words for a set that was opened and identified (a set the
// walk could not read, or no title was chosen for, is said alike in every
// command).
using SetWords = std::function<SetLine(const LibrarySet& set)>;

// The line of a set that was checked, or repaired, as the set's check or
// repair left it.
SetLine checkedLine(const LibrarySet& set, SetWork work, Output output);

// Every command over a library: walks root with the job, one line a set and
// a summary, or one JSON document printed set by set as the sets are done
// (so that a library of thousands of sets is never held at once), with a
// progress line on standard error when it is a terminal. finish, where
// given, adds to the end: lines after the summary, or members after the
// JSON document's "summary" (each begun with ",\n  "). Returns the exit code
// a script must hear first: 1, then 2, then 3, then 5 (a set partly
// verified), then 0.
CommandEnd runLibraryCommand(const char* command, const char* root, LibraryJob job, Output output,
                             const SetWords& words = {},
                             const std::function<void(const LibraryOutcome& outcome)>& finish = {});
