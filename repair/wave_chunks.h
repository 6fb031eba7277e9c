#pragma once
#include <cstdint>

#include "core/run_context.h"
#include "disc/cd_audio.h"

// Where a RIFF/WAVE file keeps its format and its audio, whatever other
// chunks (LIST, fact, JUNK, bext, id3 ...) stand around them, as decoders and
// taggers write them.
struct WaveLayout {
    uint16_t formatTag;  // 1 for PCM; an extensible format's sub-format when it is PCM
    uint16_t channels;
    uint32_t sampleRate;
    uint16_t bitsPerSample;
    uint64_t dataOffset;  // of the first audio byte
    uint64_t dataSize;    // as much of the data chunk as the file holds
};

constexpr uint16_t kPcmFormat = 1;

// Walks the chunks of an opened file. Returns true when it is a RIFF/WAVE
// file with a format chunk and a data chunk; false for anything else, or
// when the file cannot be read. Reads only; leaves the position anywhere.
bool readWaveLayout(const SystemCalls& system, FileHandle file, WaveLayout* layout);

// Whether the layout is CD audio: PCM, 2 channels, 44,100 Hz, 16 bits.
bool isCdAudioLayout(const WaveLayout& layout);
// The same; when it is not, tells the first difference.
bool layoutIsCdAudio(const WaveLayout& layout, const RunContext& run);
