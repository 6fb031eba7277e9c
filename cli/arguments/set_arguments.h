#pragma once
#include <cstdint>
#include <string>

#include "cli/commands/set_result.h"
#include "core/limits.h"
#include "platform/folders.h"
#include "work/library_visit.h"
#include "scan/set_listing.h"

enum class ScanOutcome;

// The exit code a scan's outcome stands for.
int exitCodeFor(ScanOutcome outcome);

// The set a command works on, as [TITLE] PATH name it, and what became of
// taking it.
struct NamedSet {
    int row = -1;
    char folder[kMaxPath] = "";  // ending in the path separator
    // The listing an identification made, so that the set is not listed (and
    // its compressed tracks decoded) again; with TITLE given the command lists
    // the set itself.
    SetListing listing;
    bool listed = false;
    // Why the command cannot go on, where it cannot: its exit code, and for
    // JSON the set's status (unknown, ambiguous, unreadable, unfit,
    // needs-repair; empty for a usage error) and a few words.
    int exitCode = 0;
    std::string status;
    std::string detail;
    // Held from before the set is listed until the command ends, by a
    // command that changes it.
    FolderLock lock{kNativeSystemCalls};
};

// Takes [TITLE] PATH. Without TITLE the set is identified first: exactly one
// title (or one group of equivalent editions, the member the folder's name
// names) must fit. Reports what is wrong on standard error and returns false
// otherwise; the candidates are shown only with text output.
bool prepareSet(const char* command, int argc, char** argv, uint32_t limitBytes, Output output, SetAccess access,
                NamedSet* set);

// Takes the lock on a set's folder before a run changes the set: where
// another run holds it, says so on standard error and waits for it.
FolderLock lockForChange(const char* folder);

// For a command that needs every file at its size and each a track as it is
// (verify, export): the set checked as check checks it, listed first where
// prepareSet did not. False when it cannot be used so: with text output the
// check's report and what to do (a repair for wrong sizes, other layouts and
// compressed tracks; another title or other names for files that do not
// fit) go to standard error, followed by consequence; set says why (and
// nothing is written with JSON output).
bool checkSetAtSizes(const char* command, const char* consequence, Output output, NamedSet* set);

// The set's fields as a JSON document of a set that could not be worked on:
// folder, row, title, status, detail and no tracks.
void printRefusedSet(const NamedSet& set);
