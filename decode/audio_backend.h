#pragma once
#include <cstddef>
#include <cstdint>

#include "core/events.h"
#include "platform/decoder_libraries.h"
#include "platform/system_calls.h"

// One decoder library behind the same few calls. Every backend delivers CD
// audio: 44,100 Hz, 2 channels, 16-bit samples in the machine's order, four
// bytes a frame; a track of another kind, in any part of it, is refused.
//
// A track's length is what the decoder delivers, and a stream that ends
// short of what its own header or tag promised, loses sync, or fails a
// checksum is an error of the read; only an MP3's LAME/Xing tag, which
// counts its frames, is taken as its length before the decode.
struct AudioBackend {
    // path: the file's full path, read through system. gaplessKnown: false
    // for an MP3 without its encoder's delay.
    bool (*open)(const SystemCalls& system, const char* path, void** state, bool* gaplessKnown, DecodeFault* fault);
    // Up to maxFrames frames; 0 at the end of a whole stream, -1 on any
    // decoding error (fault says which).
    int64_t (*read)(void* state, int16_t* pcm, uint32_t maxFrames, DecodeFault* fault);
    void (*close)(void* state);
    // The track's frames as the file counts them exactly, without decoding;
    // false where it does not (null for a kind that never does). A decode
    // that then delivers another count is an error of the read.
    bool (*exactLength)(void* state, uint64_t* frames);
};

// The fault of a stream that ended before the samples the file itself
// counts (counter: what counts them; cut: whether such a file is cut short,
// or damaged).
void shortStreamFault(uint64_t delivered, uint64_t promised, SampleCounter counter, bool cut, DecodeFault* fault);

// The fault of a library that cannot be had.
void libraryFault(const LibraryProblem& problem, DecodeFault* fault);

// The fault of a decoder's error, with the library's own words where it has
// any.
void faultWithWords(DecodeFaultKind kind, const char* words, DecodeFault* fault);

extern const AudioBackend kMp3Backend;
extern const AudioBackend kOggBackend;
extern const AudioBackend kFlacBackend;
