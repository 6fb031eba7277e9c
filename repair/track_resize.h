#pragma once
#include <cstdint>

#include "core/run_context.h"

// The largest file a resize takes: sizes are signed 32-bit numbers.
constexpr uint64_t kLargestResizableFile = 0x7FFFFFFF;

// Bring a track file, opened for updating by the caller, to exactly
// targetSize bytes: zero bytes are appended or the end is cut off. Return 1
// on success, 0 after a failure they have told (errorCode, where given,
// takes the system's code of the call that failed, or 0). A failed resize puts the
// file back to its length before the call (and a WAV file's size fields with
// it) where the system lets it; where it does not, a WAV file is left in a
// state that the header check recognises as an unfinished resize.

int resizeTrackFile(const RunContext& run, FileHandle file, int32_t targetSize, uint32_t* errorCode = nullptr);

// As resizeTrackFile for a WAV file with a verified 44-byte header, whose
// data and RIFF size fields are rewritten for the new length first, in that
// order.
int resizeWaveFile(const RunContext& run, FileHandle file, int32_t targetSize, uint32_t* errorCode = nullptr);

// Overwrites the bytes from..to of the file with zeros and leaves its length
// alone; 1 on success, 0 after a failure it has told (as above).
int zeroFileRange(const RunContext& run, FileHandle file, uint64_t from, uint64_t to, uint32_t* errorCode = nullptr);
