#pragma once
#include <cstddef>
#include <cstdint>

// One decoder library behind the same few calls. Every backend delivers CD
// audio: 44,100 Hz, 2 channels, 16-bit samples in the machine's order, four
// bytes a frame; a track of another kind, in any part of it, is refused.
//
// A track's length is what the decoder delivers, and a stream that ends
// short of what its own header or tag promised, loses sync, or fails a
// checksum is an error of the read; only an MP3's LAME/Xing tag, which
// counts its frames, is taken as its length before the decode.
struct AudioBackend {
    // path: the file's full path. gaplessKnown: false for an MP3 without its
    // encoder's delay.
    bool (*open)(const char* path, void** state, bool* gaplessKnown, char* error, size_t errorSize);
    // Up to maxFrames frames; 0 at the end of a whole stream, -1 on any
    // decoding error (error says which).
    int64_t (*read)(void* state, int16_t* pcm, uint32_t maxFrames, char* error, size_t errorSize);
    void (*close)(void* state);
    // The track's frames as the file counts them exactly, without decoding;
    // false where it does not (null for a kind that never does). A decode
    // that then delivers another count is an error of the read.
    bool (*exactLength)(void* state, uint64_t* frames);
};

// The error of a stream that ended before the samples the file itself
// counts (counter: where it counts them, "its tag"; damage: what such a
// file is, "a cut file"), in the words every backend uses.
void describeShortStream(uint64_t delivered, uint64_t promised, const char* counter, const char* damage, char* error,
                         size_t errorSize);

extern const AudioBackend kMp3Backend;
extern const AudioBackend kOggBackend;
extern const AudioBackend kFlacBackend;
