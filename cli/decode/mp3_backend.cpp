// MP3 through libmpg123 with gapless decoding on: the LAME/Xing tag's encoder
// delay and padding are removed, so the frames are the original track's.
#include <cstdio>

#include "cli/decode/audio_backend.h"
#include "cli/decode/decoder_libraries.h"

namespace {

// Filled by openMp3; readMp3 and closeMp3 rely on a successful open before them.
const Mpg123Calls* mpg123;

bool openMp3(const char* name, bool measure, void** state, uint64_t* frames, bool* gaplessKnown, char* error,
             size_t errorSize) {
    mpg123 = mpg123Calls(error, errorSize);
    if (mpg123 == nullptr) return false;
    int code = MPG123_OK;
    mpg123_handle* decoder = mpg123->create(nullptr, &code);
    if (decoder == nullptr) {
        std::snprintf(error, errorSize, "the MP3 decoder cannot start");
        return false;
    }
    // Gapless decoding must be set before the open, so that the delay and padding are cut from the
    // first frame on.
    mpg123->param(decoder, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // Clearing the list of output formats and adding one back makes getFormat fail where the
    // library cannot deliver that format, instead of handing over samples of another layout.
    mpg123->formatNone(decoder);
    mpg123->format(decoder, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0, encoding = 0;
    // The scan walks the whole file for an exact length, so it runs last and only when measure is
    // set; without it the length may be an estimate.
    if (mpg123->open(decoder, name) != MPG123_OK || mpg123->getFormat(decoder, &rate, &channels, &encoding) != MPG123_OK ||
        (measure && mpg123->scan(decoder) != MPG123_OK)) {
        std::snprintf(error, errorSize, "it is no MP3 of 44,100 Hz stereo audio (%s)", mpg123->errorText(decoder));
        mpg123->destroy(decoder);
        return false;
    }
    // Stays negative when no encoder delay is known; a delay of 0 counts as known.
    long delay = -1;
    mpg123->getState(decoder, MPG123_ENC_DELAY, &delay, nullptr);
    off_t length = mpg123->length(decoder);
    *frames = length < 0 ? 0 : static_cast<uint64_t>(length);
    *gaplessKnown = delay >= 0;
    *state = decoder;
    return true;
}

int64_t readMp3(void* state, int16_t* pcm, uint32_t maxFrames) {
    size_t done = 0;
    int code;
    do {  // the first read may only announce the format
        code = mpg123->read(static_cast<mpg123_handle*>(state), reinterpret_cast<unsigned char*>(pcm),
                           size_t(maxFrames) * 4, &done);
    } while (code == MPG123_NEW_FORMAT && done == 0);
    // The last samples can arrive together with MPG123_DONE, so that code is no error: the bytes
    // are returned, and a later call with none gives the 0 that marks the end.
    if (code != MPG123_OK && code != MPG123_DONE && code != MPG123_NEW_FORMAT) return -1;
    return static_cast<int64_t>(done / 4);
}

void closeMp3(void* state) {
    mpg123->close(static_cast<mpg123_handle*>(state));
    mpg123->destroy(static_cast<mpg123_handle*>(state));
}

}  // namespace

const AudioBackend kMp3Backend = {openMp3, readMp3, closeMp3};
