#pragma once
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cli/arguments/set_arguments.h"
#include "cli/commands/set_result.h"
#include "identify/folder_identity.h"

// check --library and repair --library: every folder under root (root too)
// that holds track files is a set. Each is identified, then checked or
// repaired; a set that cannot be identified, does not fit, or is ambiguous
// is reported and left untouched, and no set's failure stops the others. One
// line a set and a summary, or one JSON document; a progress line on standard
// error when it is a terminal. Returns the exit code of the worst outcome.
int runLibrary(const char* command, const char* root, const SetOptions& options, Output output);

// What the work on one identified set of a library came to: its status and
// a few words for its line, its tracks as JSON, and the exit code it stands
// for.
struct LibrarySet {
    std::string status;
    std::string detail;
    nlohmann::json tracks;
    int exitCode;
    uint64_t bytesWritten = 0;  // by an export, for the progress line
    // Its work is done, its line to be settled later, with others' (an
    // export's files put in place in a batch).
    bool awaitingPlace = false;
};

// The sets whose lines await their place, in the walk's order, each given
// its line: settled once the sets awaiting hold mostBytes or mostSets, or
// the first of them has waited mostWait, and at the end.
struct LibrarySettling {
    std::function<void(std::vector<std::pair<std::string, LibrarySet*>>& sets)> settle;
    uint64_t mostBytes;
    uint32_t mostSets;
    std::chrono::steady_clock::duration mostWait;
};

// The work on one set, given its identification (whose listing it may take),
// the title chosen for it and its folder.
using LibraryWork = std::function<LibrarySet(FolderIdentity* identity, int row, const std::string& folder)>;

// Every command over a library: walks root, identifies each set (with the
// limit of limitBytes), hands each identified one to work and reports the
// others itself (unreadable, unknown, unfit, ambiguous), one line a set and
// a summary or one JSON document, with the progress line. Returns the exit
// code a script must hear first: 1, then 2, then 3, then 5 (a set partly
// verified), then 0.
// With access kChange each set's folder is locked against other runs, and
// read again under the lock, before the set is listed.
// finish, where given, adds to the end: lines after the summary, or members
// after the JSON document's "summary" (each begun with ",\n  ").
// sideBySide sets are worked on at once where the run only reads them (work
// must then be safe on several threads); the lines keep the walk's order.
// settling, where given, settles the lines of sets worked on side by side
// whose work leaves them awaiting their place; work that runs one set at a
// time leaves none.
int runOverLibrary(const char* command, const char* root, uint32_t limitBytes, Output output, SetAccess access,
                   const LibraryWork& work, const std::function<void()>& finish = {}, uint32_t sideBySide = 1,
                   const LibrarySettling* settling = nullptr);
