#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/progress.h"
#include "repair/data_track_check.h"
#include "repair/repair_run.h"
#include "report/controls.h"
#include "report/report_log.h"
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
};

struct SetResult {
    SetStatus status;
    SetFindings findings;
    std::vector<TrackCheck> tracks;  // with a file per track: each track's sizes (after a repair, as scanned)
    uint32_t refusedDataCuts;
    bool reportedSuccess;  // a repair that changed files and read them all back right
    std::string sheetPath;
};

// What the user asked of each set.
struct SetOptions {
    SetWork work;
    uint32_t limitBytes;
    DataCuts dataCuts;
};

// One set to check, or to repair, and where its report and progress go.
struct SetJob {
    int titleRow;
    const char* folder;  // ending in the path separator
    SetOptions options;
    // The folder's listing, when an identification has just made it: its
    // files are then not listed again, and it is worked on in place (a
    // repair puts each decoded track's WAV file in). Null to list them.
    SetListing* listing;
    Controls controls;
    ReportSink& report;
    Progress* progress;  // may be null
};

// Checks the set, and repairs it when asked: the scan and its report, then
// for a repair the decoding of its compressed tracks, the repair and the
// reading back of every file. A new report starts before the scan's and
// the repair's.
SetResult workOnSet(const SetJob& job);
