#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/read_failure.h"
#include "core/run_context.h"
#include "disc/cd_sector.h"
#include "scan/set_listing.h"
#include "verify/redump_dumps.h"

enum class TrackVerdictKind {
    kMatches,     // one entry's file, rebuilt from the ISO, has the entry's CRC-32 and SHA-1
    kNoMatch,     // entries speak of the track, and none matches
    kNoData,      // no entry speaks of the track (noData says why)
    kUnreadable,  // the ISO could not be read through (failure, errorCode)
};

struct TrackVerdict {
    uint32_t track;  // from 1
    TrackVerdictKind kind;
    std::string name;  // the matching entry's disc
    uint32_t pregapSectors;
    PregapForm form;
    uint32_t errorCode;
    NoData noData;
    ReadFailure failure = ReadFailure::kNone;  // kUnreadable: why
};

// For each data track of the set (one file per track of the title of row,
// each at its size): rebuilds the file each dump whose data tracks' files
// lie on the disc (dataKnown) gives of that track the way redump dumps it
// (the pregap its layout gives the file, in each form, then the data sectors
// the file holds, as Mode 1 sectors at their own addresses from the title's
// table of contents) and compares it with the dump's, by CRC-32 first and
// then by SHA-1. The data sectors are read and encoded once for the CRC-32
// of all forms and lengths, and once more for the SHA-1 of a candidate.
// The run hears how far each pass over a track is, in sectors.
std::vector<TrackVerdict> verifyDataTracks(const RunContext& run, const SetListing& set, int row,
                                           const std::vector<RedumpDump>& dumps);
