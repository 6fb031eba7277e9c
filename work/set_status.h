#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/events.h"
#include "repair/repair_run.h"
#include "scan/size_comparison.h"

// A set's one status, decided once: both programs and every command show
// it, and a set in a library has the one it has alone.
enum class SetStatus {
    kExact,          // every track its title's, in the form every reader takes
    kRepaired,       // a repair brought every track there and wrote the sheet
    kNeedsRepair,    // files of another size than their tracks': a repair brings them there
    kNeedsDecoding,  // compressed tracks that decode to their tracks' sizes: a repair decodes them
    kUndecodable,    // compressed tracks that do not decode (each track's fault says why)
    kFormat,         // WAV files that hold no CD audio: no repair makes them tracks
    kLayout,         // WAV files with their tracks' audio behind other chunks: a repair writes them again
    kFailed,         // a repair had failures (each track says why)
    kUnfit,          // not one file per track, names of unequal length, or nothing of its kinds fits
    kUnknown,        // no title has its count of tracks, or its kinds
    kAmbiguous,      // several titles fit
    kUnreadable,     // the folder gives no set (the listing's error says why), or a WAV file cannot be read
    kBusy,           // another run holds the set, and the run was asked not to wait for it
};

// One track of a set that has a file per track: its file's sizes, what its
// check found of it and what a repair did.
struct TrackCheck {
    std::string name;
    uint64_t size;      // as found: the track's length, or an undecodable file's own bytes
    uint64_t expected;  // its track's
    TrackState state;
    TrackAction action;  // what a repair did (kNotReached for a check, or where the repair did not run)
    uint32_t errorCode;  // the system's, where a failed step of the repair had one, or a WAV file could not be read
    TrackFault fault;    // why the repair of the track failed
    DecodeFault decodeFault;  // kUndecodable: why
};

// Why a set has its status, in numbers; the front end puts them in words.
struct SetFindings {
    bool otherTrackCount;  // an unfit set: not one file per track (otherwise names of unequal length)
    uint32_t trackCount;   // the title's
    uint32_t wrongSizes;   // files of another size than their track's
    uint32_t otherLayout;  // WAV files with their audio behind other chunks
    uint32_t notCdAudio;   // WAV files that hold no CD audio
    uint32_t compressed;   // compressed tracks to decode
    uint32_t undecodable;  // compressed tracks that could not be decoded
    uint32_t failures;     // of the repair, read-back included
    bool changed;          // the repair (or its decoding) changed files
    bool stopped;          // the repair was stopped as asked before its end: the set still needs one
};

struct SetResult {
    SetStatus status;
    SetFindings findings;
    std::vector<TrackCheck> tracks;  // with a file per track: each track's check (after a repair, as scanned)
    uint32_t refusedDataCuts;
    bool reportedSuccess;  // a repair that changed files and read them all back right
    std::string sheetName;  // the CUE sheet's, in the set's folder
    std::string sheetPath;
};

// Whether a repair may work on a set of this status: one whose files are
// its title's tracks, whatever their sizes, forms or compression.
bool isRepairable(SetStatus status);
