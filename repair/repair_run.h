#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/run_context.h"
#include "repair/data_track_check.h"
#include "repair/track_repair.h"
#include "scan/set_listing.h"

// What a repair works on besides the set: the title's row, the largest
// change allowed to a WAV file's audio, and what the front end allows.
struct RepairRequest {
    int titleRow;
    uint32_t waveLimitBytes;
    DataCuts dataCuts;
    // The set's files were already changed before the run (their tracks were
    // decoded into them): even a run that changes nothing more is no "No
    // changes were made".
    bool filesChangedBefore;
};

struct TrackRepair {
    std::string name;
    uint64_t size;      // as scanned
    uint64_t expected;  // its track's
    TrackAction action;
    uint32_t errorCode;  // the system's, of the first failed call; else 0
    TrackFault fault;
};

struct RepairOutcome {
    uint32_t failures;          // failed tracks, a failed sheet, problems found before any change
    uint32_t refusedDataCuts;   // data tracks left alone because a cut would lose data
    bool changedFiles;          // some track file was resized
    bool reportedSuccess;       // no failure and something changed: the sheet is worth a look
    bool stopped;               // stopped as asked between tracks: the rest were not reached
    std::string sheetName;      // the CUE sheet's name in the set's folder
    std::vector<TrackRepair> tracks;
};

// Brings every track file of the set, which a scan found to fit the title
// (one file per track, names of one length), to its size in the title
// table, writes the CUE sheet, reads every track and the sheet back from the
// disk (a difference is a failure), and tells every step: each track as it
// starts and ends, with its progress.
RepairOutcome runRepair(const RunContext& run, const RepairRequest& request, const SetListing& set);
