#pragma once
#include <cstddef>
#include <cstdint>

// One decoder library behind the same few calls. Every backend delivers CD
// audio: 44,100 Hz, 2 channels, 16-bit samples in the machine's order, four
// bytes a frame; a track of another kind is refused at the open.
struct AudioBackend {
    // frames: the whole track as the library counts it (gapless where it
    // knows how), when measure is set (for an MP3 that reads the whole file);
    // gaplessKnown: false for an MP3 without its encoder's delay.
    bool (*open)(const char* name, bool measure, void** state, uint64_t* frames, bool* gaplessKnown, char* error,
                 size_t errorSize);
    // Up to maxFrames frames; 0 at the end, -1 on a decoding error.
    int64_t (*read)(void* state, int16_t* pcm, uint32_t maxFrames);
    void (*close)(void* state);
};

extern const AudioBackend kMp3Backend;
extern const AudioBackend kOggBackend;
extern const AudioBackend kFlacBackend;
