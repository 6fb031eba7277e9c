#pragma once
#include <cstdint>
#include <string>

#include "core/run_context.h"
#include "repair/track_repair.h"

// Brings the WAV file name of folder (ending in the path separator), an
// audio track, to its table size target: checks its header, writes a WAV
// file of CD audio in any other chunk layout again with the canonical
// 44-byte header, finishes a resize of this program's own that was stopped,
// makes a data chunk that does not end the file end it, then resizes. Every
// change of the audio's length (the file's against the target, and the fix
// of the data chunk's end) stays within limitBytes; a larger one is refused
// with the file untouched. Returns whether the file now has its size, and
// where not why; everything it does is told.
TrackRepairEnd repairAudioTrack(const RunContext& run, const std::string& folder, const char* name, uint32_t target,
                                uint32_t limitBytes);
