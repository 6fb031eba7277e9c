#pragma once
#include <vector>

#include "core/run_context.h"
#include "scan/set_listing.h"
#include "verify/audio_track_verify.h"
#include "verify/data_track_verify.h"
#include "verify/redump_entry.h"

// What a set's tracks came to against redump's checksums.
enum class VerifyStatus {
    kGood,     // every track matches a dump
    kBad,      // a track does not match, or could not be read
    kLossy,    // nothing is bad, but audio tracks were decoded from lossy files: the set cannot be good
    kPartial,  // every track with redump data matches, but some have none: they were not verified
    kNoData,   // no track has redump data
};

struct SetVerification {
    VerifyStatus status;
    std::vector<TrackVerdict> data;  // each data track's, in track order
    AudioVerdict audio;              // the audio tracks' at one offset, each its own, the lossy ones too
};

// Verifies a set that a check found at its title's sizes, every track a WAV
// file of CD audio in the canonical layout or an ISO. A WAV track beside an
// MP3 or Ogg Vorbis file of its name that decodes to exactly its audio is
// lossy and not compared; any other file beside it changes nothing.
SetVerification verifySet(const RunContext& run, const SetListing& set, int row,
                          const std::vector<RedumpEntry>& entries);
