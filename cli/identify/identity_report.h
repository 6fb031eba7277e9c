#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "work/open_set.h"

// How an identification ends, as exit codes and as JSON's "result":
// one title or one group of equivalents, several candidates, none.
int identityExitCode(const FolderIdentity& identity);
const char* identityResult(const FolderIdentity& identity);

// What is wrong with a name the system could hand over only with letters
// replaced, after the name.
constexpr char kLettersLost[] =
    "holds characters that this system cannot pass to the program (each '?' stands for one); rename it with other "
    "letters";

// Why a folder's listing gives no set, in a few words.
std::string whyNoSet(const SetListing& listing);

// Why nothing fits, in a sentence; empty when something does.
std::string whyNothingFits(const FolderIdentity& identity);

// The words of a set that no one title was chosen for: why its folder gives
// no set, that several titles fit, or why none does.
std::string whyUnidentified(const FolderIdentity& identity);

// The candidates, best first, one line each (equivalent editions on the
// line of the first of them), then the verdict.
void printIdentity(const char* folder, const FolderIdentity& identity);

// The same as one JSON object: folder, tracks, matches (best first, each with
// row, title, fits, its distances and its equivalent editions), result and
// reason.
nlohmann::json identityJson(const char* folder, const FolderIdentity& identity);
