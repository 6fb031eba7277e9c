#pragma once
#include <cstdint>

#include "core/run_context.h"
#include "scan/track_scan.h"

// The compressed tracks a front end may take: *.mp3, *.ogg and *.flac, each
// sized by what it decodes to.
const CompressedTracks* compressedTracks();

struct DecodeOutcome {
    uint32_t decoded;
    uint32_t failures;  // tracks that could not be decoded
    uint32_t notReached;  // tracks left as they were: a stop was asked before they began
};

// The threads tracks are decoded on: one a processor, at most
// kMostDecodingThreads (each holds a decoder and a block of samples).
constexpr uint32_t kMostDecodingThreads = 8;
uint32_t decodingThreads();

// After a scan whose files fit the title of row: decodes each compressed
// track of the set into its WAV file, exact for its track, and puts the WAV
// file in the set's list in its place; the run hears how far each track is.
// With more than one thread the tracks are decoded side by side and each
// track's events are told, in track order, once it and the tracks before it
// have ended (from the thread that ended last, one thread at a time); with
// one, in order as they come (the fault layer's sweeps see the calls in one
// order).
DecodeOutcome decodeCompressedTracks(const RunContext& run, SetListing* set, int row, uint32_t limitBytes,
                                     uint32_t threads = decodingThreads());
