#pragma once
#include <cstdint>
#include <string>

#include "core/run_context.h"
#include "core/track_file.h"

// Looks at the header of the WAV file name in folder (ending in the path
// separator) without changing anything: its form (never kNotLooked), and
// where given, for a file of CD audio, where its audio starts and how many
// bytes of it the data chunk holds, and the system's code of a call that
// failed (kUnreadable). The
// run's events hear why for kNotCdAudio and kUnreadable; the other forms are
// the caller's to tell.
WaveForm inspectWaveTrack(const RunContext& run, const std::string& folder, const char* name,
                          uint64_t* audioOffset = nullptr, uint64_t* audioBytes = nullptr,
                          uint32_t* errorCode = nullptr);
