// MP3 through libmpg123 with gapless decoding on: the LAME/Xing tag's encoder
// delay and padding are removed, so the frames are the original track's. The
// decoder does not search for its place again after damaged bytes (it would
// skip audio without a word), and an MP3 whose tag counts its frames must
// deliver all of them.
#include <cstdio>

#include "decode/audio_backend.h"
#include "platform/decoder_libraries.h"

namespace {

const Mpg123Calls* mpg123;

struct Mp3State {
    mpg123_handle* decoder;
    uint64_t promised;  // from the tag; 0 without one
    uint64_t delivered;
};

void closeMp3(void* data) {
    Mp3State* state = static_cast<Mp3State*>(data);
    mpg123->close(state->decoder);
    mpg123->destroy(state->decoder);
    delete state;
}

bool openMp3(const char* path, void** data, bool* gaplessKnown, char* error, size_t errorSize) {
    mpg123 = mpg123Calls(error, errorSize);
    if (mpg123 == nullptr) return false;
    int code = MPG123_OK;
    mpg123_handle* decoder = mpg123->create(nullptr, &code);
    if (decoder == nullptr) {
        std::snprintf(error, errorSize, "the MP3 decoder cannot start");
        return false;
    }
    mpg123->param(decoder, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_NO_RESYNC, 0);
    // Mono is taken from the file as it is so that it can be refused: one
    // rule for every decoder, whatever it could convert.
    mpg123->formatNone(decoder);
    mpg123->format(decoder, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123->open(decoder, path) != MPG123_OK || mpg123->getFormat(decoder, &rate, &channels, &encoding) != MPG123_OK) {
        std::snprintf(error, errorSize, "it is no MP3 of 44,100 Hz stereo audio (%s)", mpg123->errorText(decoder));
        mpg123->destroy(decoder);
        return false;
    }
    if (channels != 2) {
        std::snprintf(error, errorSize, "its audio has %d channel(s), expected 44,100 Hz stereo", channels);
        mpg123->close(decoder);
        mpg123->destroy(decoder);
        return false;
    }
    long delay = -1;
    mpg123->getState(decoder, MPG123_ENC_DELAY, &delay, nullptr);
    *gaplessKnown = delay >= 0;
    off_t length = *gaplessKnown ? mpg123->length(decoder) : -1;
    *data = new Mp3State{decoder, length > 0 ? static_cast<uint64_t>(length) : 0, 0};
    return true;
}

int64_t readMp3(void* data, int16_t* pcm, uint32_t maxFrames, char* error, size_t errorSize) {
    Mp3State* state = static_cast<Mp3State*>(data);
    size_t done = 0;
    int code = mpg123->read(state->decoder, reinterpret_cast<unsigned char*>(pcm), size_t(maxFrames) * 4, &done);
    // The format was settled at the open: a new one later is a part of
    // another kind (or damage that looks like one).
    if (code == MPG123_NEW_FORMAT) {
        std::snprintf(error, errorSize, "a part of it is of another format");
        return -1;
    }
    if (code != MPG123_OK && code != MPG123_DONE) {
        std::snprintf(error, errorSize, "the stream is damaged (%s)", mpg123->errorText(state->decoder));
        return -1;
    }
    state->delivered += done / 4;
    if (code == MPG123_DONE && done == 0 && state->promised != 0 && state->delivered != state->promised) {
        describeShortStream(state->delivered, state->promised, "its tag", "a cut file", error, errorSize);
        return -1;
    }
    return static_cast<int64_t>(done / 4);
}

}  // namespace

const AudioBackend kMp3Backend = {openMp3, readMp3, closeMp3};
