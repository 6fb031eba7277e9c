#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "repair/repair_run.h"

// What became of one set, in the words scripts read ("status" in JSON).
enum class SetStatus { kExact, kRepaired, kNeedsRepair, kFailed, kUnfit, kUnknown, kAmbiguous };

const char* statusName(SetStatus status);

struct SetResult {
    SetStatus status;
    std::string detail;     // a few words for the set's line
    nlohmann::json tracks;  // name, size (as found), expected, status (ok, smaller, larger)
    uint32_t refusedDataCuts;
};

// With the title selected and the set's path given: checks the set, and
// repairs it when asked (decoding its compressed tracks first, reading every
// file back after). The report goes where the console session sends it.
// listedFolder: the folder whose track files the identification has just
// listed, which then are not read again; null to scan the path.
SetResult workOnSelectedSet(bool repair, uint32_t limitBytes, RepairOptions options, const char* listedFolder,
                            bool namesUneven);
