#pragma once
#include <nlohmann/json.hpp>
#include <string>


// What became of one set, in the words scripts read ("status" in JSON).
enum class SetStatus { kExact, kRepaired, kNeedsRepair, kFailed, kUnfit, kUnknown, kAmbiguous, kUnreadable };

const char* statusName(SetStatus status);

struct SetResult {
    SetStatus status;
    std::string detail;     // a few words for the set's line
    nlohmann::json tracks;  // with details: name, size (as found), expected, status (ok, smaller, larger)
    uint32_t refusedDataCuts;
};

// One set to check, or to repair.
struct SetJob {
    int titleRow;
    const char* folder;  // ending in the path separator
    bool repair;
    uint32_t limitBytes;
    bool allowDataLoss;
    // The identification has just listed the folder's track files, which then
    // are not read again.
    bool listed;
    bool namesUneven;
    bool details;  // each track's sizes in the result, for JSON
};

// Checks the set, and repairs it when asked (decoding its compressed tracks
// first, reading every file back after). The report goes where the console
// session sends it.
SetResult workOnSet(const SetJob& job);
