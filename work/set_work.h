#pragma once
#include <cstdint>

#include "core/run_context.h"
#include "repair/data_track_check.h"
#include "scan/set_listing.h"
#include "work/open_set.h"
#include "work/set_status.h"

// What the user asked of each set.
enum class SetWork { kCheck, kRepair };

struct SetOptions {
    SetWork work;
    uint32_t limitBytes;
    DataCuts dataCuts;
};

// The repair of a set a scan found to fit the title of row: its compressed
// tracks decoded, every file brought to its size, the sheet written, and
// every file read back.
SetResult repairSet(const RunContext& run, int row, SetListing* set, const SetOptions& options);

// The repair of an opened set whose status a repair can mend (its files
// listed in place: a decoded track's WAV file takes its compressed file's
// place); any other set's check as it is, nothing changed.
SetResult repairOpenedSet(const RunContext& run, OpenedSet* set, const SetOptions& options);
