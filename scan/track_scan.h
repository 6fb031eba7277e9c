#pragma once
#include <cstdint>
#include <vector>

#include "core/run_context.h"
#include "platform/folders.h"
#include "scan/set_listing.h"

// Tracks kept compressed, which a repair decodes: their patterns and the
// size each will have as a WAV file of CD audio. A compressed file whose WAV
// file (its name with ".wav" for its extension) exists is no track: the WAV
// file is. Its name counts with the WAV file's length.
struct CompressedTracks {
    const char* const* patterns;  // ended by a null
    // The file of the folder (ending in the path separator) as a WAV file:
    // its size and how it was found (kDecoded or kCounted), or kUndecodable
    // with the fault that says why.
    TrackLength (*waveSize)(const RunContext& run, const char* folder, const char* name, uint64_t* size,
                            DecodeFault* fault);
};

// Records every ISO and WAV file of the folder (ending in the path
// separator), and the compressed tracks when given, in track order. A folder
// with neither holds no set: the listing then carries the error. A
// compressed track that cannot be decoded is listed with its file's own size
// and why, told to no one: the listing is the record of it.
SetListing listTrackFiles(const RunContext& run, const char* folder, const CompressedTracks* compressed);

// The same from the folder's entries as a reading of it has just found them:
// a folder a walk has read is not read again for its set.
SetListing listFoundTracks(const RunContext& run, const char* folder, const std::vector<FolderFile>& entries,
                           const CompressedTracks* compressed);

// The name a compressed track's WAV file has (kMaxPath bytes).
void waveNameOf(const char* name, char* wave);
