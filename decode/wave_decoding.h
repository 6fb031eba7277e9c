#pragma once
#include <cstdint>

#include "core/run_context.h"
#include "core/track_file.h"

// The size a compressed track of the folder (ending in the path separator)
// will have as a WAV file of CD audio: what its decoder delivers, the whole
// file decoded (kDecoded), or the count of an MP3's tag that every frame's
// header bears out (kCounted). kUndecodable, with fault saying why, when this
// build cannot decode it or any part of it fails to decode.
TrackLength compressedWaveSize(const RunContext& run, const char* folder, const char* name, uint64_t* size,
                               DecodeFault* fault);

// Decodes the compressed track name of the folder into its WAV file wave of
// exactly targetSize bytes (cut, or padded with silence), beside it first
// and then renamed into place, so a stop leaves no half-written track.
// Refuses, and writes nothing, when the decoded audio differs from the
// track's size by more than limitBytes, or when any part fails to decode.
// Tells what it did, and how far its track is, in bytes of its WAV file's
// audio.
// The work of one decode besides the files: the size the listing found, the
// limit, and which track of how many it is for progress.
struct DecodeStep {
    uint64_t listedSize;  // the size the listing found the track decodes to
    TrackLength listed;   // how the listing found it: kUndecodable where it could not decode it
    uint32_t limitBytes;
    uint32_t track;
    uint32_t tracks;
};

bool decodeIntoWave(const RunContext& run, const char* folder, const char* name, const char* wave,
                    uint32_t targetSize, const DecodeStep& step);

// Whether the WAV file wave of the folder holds what the compressed track
// name decodes to, as a repair writes it: the decoded samples, cut or padded
// to the track. A file that does not decode, or that decodes to other audio,
// is not where the WAV file came from.
bool decodesToWave(const SystemCalls& system, const char* folder, const char* name, const char* wave);
