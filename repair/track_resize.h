#pragma once
#include <cstdint>

// Bring a track file, opened by its bare name in the current folder, to
// exactly targetSize bytes: zero bytes are appended or the end is cut off.
// Return 1 on success, 0 after a failure they have reported.

int resizeTrackFile(const char* name, int32_t targetSize);

// As resizeTrackFile for a WAV file with a verified 44-byte header, whose
// RIFF and data size fields are rewritten for the new length first.
int resizeWaveFile(const char* name, int32_t targetSize);
