#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/run_context.h"
#include "repair/data_track_check.h"
#include "repair/repair_run.h"
#include "scan/set_listing.h"
#include "scan/track_scan.h"

// What became of one set.
enum class SetStatus { kExact, kRepaired, kNeedsRepair, kFailed, kUnfit, kUnknown, kAmbiguous, kUnreadable };

enum class SetWork { kCheck, kRepair };

// One track of a set that has a file per track: its file's sizes, and what a
// check found of it.
enum class TrackState { kOk, kSmaller, kLarger, kOtherLayout, kNotCdAudio };

struct TrackCheck {
    std::string name;
    uint64_t size;      // as found
    uint64_t expected;  // its track's
    TrackState state;
    TrackAction action;  // what a repair did (kNotReached for a check, or where the repair did not run)
    uint32_t errorCode;  // the system's, where a failed step of the repair had one
    TrackFault fault;    // why the repair of the track failed
};

// Why a set has its status, in numbers; the front end puts them in words.
struct SetFindings {
    bool otherTrackCount;  // an unfit set: not one file per track (otherwise names of unequal length)
    uint32_t trackCount;   // the title's
    uint32_t wrongSizes;   // files of another size than their track's
    uint32_t otherLayout;  // WAV files at their size with their audio behind other chunks
    uint32_t notCdAudio;   // WAV files at their size that hold no CD audio
    uint32_t undecodable;  // compressed tracks that could not be decoded
    uint32_t failures;     // of the repair, read-back included
    bool changed;          // the repair (or its decoding) changed files
    bool stopped;          // the repair was stopped as asked before its end: the set still needs one
};

struct SetResult {
    SetStatus status;
    SetFindings findings;
    std::vector<TrackCheck> tracks;  // with a file per track: each track's sizes (after a repair, as scanned)
    uint32_t refusedDataCuts;
    bool reportedSuccess;  // a repair that changed files and read them all back right
    std::string sheetName;  // the CUE sheet's, in the set's folder
    std::string sheetPath;
};

// What the user asked of each set.
struct SetOptions {
    SetWork work;
    uint32_t limitBytes;
    DataCuts dataCuts;
};

// One set to check, or to repair.
struct SetJob {
    int titleRow;
    const char* folder;  // ending in the path separator
    SetOptions options;
    // The folder's listing, when an identification has just made it: its
    // files are then not listed again, and it is worked on in place (a
    // repair puts each decoded track's WAV file in). Null to list them.
    SetListing* listing;
};

// The check of a set against the title of row: its listing (made here
// where listing is null), the scan told, each file's size, and each WAV
// file at its size looked at for its layout and format.
SetResult checkSet(const RunContext& run, int row, const char* folder, SetListing* listing);

// The repair of a set a scan found to fit the title of row: its compressed
// tracks decoded, every file brought to its size, the sheet written, and
// every file read back.
SetResult repairSet(const RunContext& run, int row, SetListing* set, const SetOptions& options);

// Checks the set, or lists, scans and repairs it, as the job asks.
SetResult workOnSet(const RunContext& run, const SetJob& job);
