#pragma once
#include <cstdint>
#include <string>

#include "core/run_context.h"

// What a WAV track's header says of the bytes behind it. A file at its
// track's size is not yet the track: only the canonical layout puts exactly
// the track's audio after byte 44, where every reader of the set takes it.
enum class WaveForm {
    kCanonical,    // the 44-byte header of CD audio, its data chunk ending the file
    kOtherLayout,  // CD audio, but other chunks around the data (a rewrite fixes it)
    kNotCdAudio,   // another rate, width or channel count, or no WAV file at all
    kUnreadable,   // the file could not be opened or read
};

// Looks at the header of the WAV file name in folder (ending in the path
// separator) without changing anything. The run's events hear why for
// kNotCdAudio and kUnreadable; the other forms are the caller's to tell.
WaveForm inspectWaveTrack(const RunContext& run, const std::string& folder, const char* name);
