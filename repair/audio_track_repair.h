#pragma once
#include <cstdint>

// Brings the WAV file of an audio track to its table size target: checks its
// header, finishes a resize of this program's own that was stopped, makes a
// data chunk that does not end the file end it, then resizes. Every change of
// the audio's length (difference, the recorded size against the target, and
// the fix of the data chunk's end) stays within limitBytes; a larger one is
// refused with the file untouched. Returns whether the file now has its size;
// sets waveFormatError when the file is no WAV file of CD audio. Everything
// it does is reported.
bool repairAudioTrack(const char* name, uint32_t target, uint64_t difference, uint32_t limitBytes,
                      bool* waveFormatError);
