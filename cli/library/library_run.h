#pragma once
#include <cstdint>

#include <string>

#include "cli/commands/set_result.h"
#include "identify/folder_identity.h"
#include "library/library_walk.h"


// check --library and repair --library: every folder under root (root too)
// that holds track files is a set. Each is identified, then checked or
// repaired; a set that cannot be identified, does not fit, or is ambiguous
// is reported and left untouched, and no set's failure stops the others. One
// line a set and a summary, or one JSON document; a progress line on standard
// error when it is a terminal. Returns the exit code of the worst outcome.
int runLibrary(const char* command, const char* root, const SetOptions& options, Output output);

// What every command over a library says of its folders.
// Why a folder could not be read, as the user reads it.
std::string whyUnreadable(const LibraryFolder& folder);
// A folder's name for a set's one line: control characters escaped (and, on
// POSIX, a backslash doubled), so that a name never splits a line.
std::string lineSafe(const std::string& text);
// "Set K of N" on standard error, where it is a terminal.
void showProgress(size_t k, size_t count);
// The status and words of a set that no one title was chosen for.
SetStatus unidentified(const FolderIdentity& identity, std::string* detail);
