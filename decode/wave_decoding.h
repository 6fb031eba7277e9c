#pragma once
#include <cstdint>

#include "core/progress.h"

// The size a compressed track of the folder (ending in the path separator)
// will have as a WAV file of CD audio: what its decoder delivers, the whole
// file decoded. False, with the reason reported, when this build cannot
// decode it or any part of it fails to decode.
bool compressedWaveSize(const char* folder, const char* name, uint64_t* size);

// Decodes the compressed track name of the folder into its WAV file wave of
// exactly targetSize bytes (cut, or padded with silence), beside it first
// and then renamed into place, so a stop leaves no half-written track.
// Refuses, and writes nothing, when the decoded audio differs from the
// track's size by more than limitBytes, or when any part fails to decode.
// Reports what it did; tells progress (when given) how far track k of count
// is, in bytes of its WAV file's audio.
bool decodeIntoWave(const char* folder, const char* name, const char* wave, uint32_t targetSize, uint32_t limitBytes,
                    uint32_t k, uint32_t count, Progress* progress);
