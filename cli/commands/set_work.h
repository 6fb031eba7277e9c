#pragma once
#include <nlohmann/json.hpp>
#include <string>

struct FolderIdentity;


// What became of one set, in the words scripts read ("status" in JSON).
enum class SetStatus { kExact, kRepaired, kNeedsRepair, kFailed, kUnfit, kUnknown, kAmbiguous, kUnreadable };

const char* statusName(SetStatus status);

enum class SetWork { kCheck, kRepair };

// The exit code a set's status stands for; a run over many sets exits with
// that of the worst (see worseOf).
int exitCodeOf(SetStatus status, SetWork work);
// The status whose exit code a script must hear first: a set that needs a
// repair or failed, then a folder that could not be read, then a set that
// did not fit, then the sets that are right.
SetStatus worseOf(SetStatus a, SetStatus b);

struct SetResult {
    SetStatus status;
    std::string detail;     // a few words for the set's line
    nlohmann::json tracks;  // with details: name, size (as found), expected, status (ok, smaller, larger)
    uint32_t refusedDataCuts;
};

// Whether a data track may be cut although the bytes cut off are not all
// zero (--force).
enum class DataCuts { kRefused, kAllowed };
enum class Output { kText, kJson };

// What the user asked of each set.
struct SetOptions {
    SetWork work;
    uint32_t limitBytes;
    DataCuts dataCuts;
    Output output;  // with kJson, each track's sizes are in the result
};

// One set to check, or to repair.
struct SetJob {
    int titleRow;
    const char* folder;  // ending in the path separator
    SetOptions options;
    // The identification that has just listed the folder's track files,
    // which then are not read again; null when there was none.
    const FolderIdentity* listing;
};

// Checks the set, and repairs it when asked (decoding its compressed tracks
// first, reading every file back after). The report goes where the console
// session sends it.
SetResult workOnSet(const SetJob& job);
