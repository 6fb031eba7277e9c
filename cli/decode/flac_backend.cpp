// FLAC through libFLAC: the stream info gives the exact sample count; the
// decoder hands over one block at a time, which is kept until it is read.
#include <cstdio>
#include <vector>

#include "cli/decode/audio_backend.h"
#include "cli/decode/decoder_libraries.h"

namespace {

// Set by openFlac before anything else here uses it, and shared by all open FLAC tracks.
const FlacCalls* flac;

// One open track. openFlac hands it out as a void pointer and closeFlac deletes it; the library's
// callbacks receive the same pointer as their data.
struct FlacState {
    FLAC__StreamDecoder* decoder;
    std::vector<int16_t> block;  // frames of the last decoded block not yet read, interleaved
    // Counts samples, not frames: after 1,000 frames of a block are read it stands at 2,000.
    size_t used;
    unsigned channels, bits, rate;
    uint64_t frames;
};

// Runs inside processSingle. The library's buffers last only for the call, so the samples are
// copied and interleaved here. Reading two channels and narrowing to 16 bits rely on openFlac
// having refused a stream info of another shape.
FLAC__StreamDecoderWriteStatus keepBlock(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const buffer[], void* data) {
    FlacState* state = static_cast<FlacState*>(data);
    state->block.resize(size_t(frame->header.blocksize) * 2);
    for (unsigned i = 0; i < frame->header.blocksize; ++i) {
        state->block[2 * i] = static_cast<int16_t>(buffer[0][i]);
        state->block[2 * i + 1] = static_cast<int16_t>(buffer[1][i]);
    }
    state->used = 0;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// Runs inside processMetadata, so the fields are filled before openFlac checks them.
void keepInfo(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* data) {
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) return;
    FlacState* state = static_cast<FlacState*>(data);
    state->channels = metadata->data.stream_info.channels;
    state->bits = metadata->data.stream_info.bits_per_sample;
    state->rate = metadata->data.stream_info.sample_rate;
    state->frames = metadata->data.stream_info.total_samples;
}

// libFLAC will not start without an error callback. What it reports is dropped; readFlac returns
// -1 when processSingle itself fails.
void ignoreError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

void closeFlac(void* data) {
    FlacState* state = static_cast<FlacState*>(data);
    flac->destroy(state->decoder);
    delete state;
}

bool openFlac(const char* name, bool, void** data, uint64_t* frames, bool* gaplessKnown, char* error,
              size_t errorSize) {
    flac = flacCalls(error, errorSize);
    if (flac == nullptr) return false;
    FlacState* state = new FlacState{flac->create(), {}, 0, 0, 0, 0, 0};
    if (state->decoder == nullptr ||
        flac->initFile(state->decoder, name, keepBlock, keepInfo, ignoreError, state) !=
            FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !flac->processMetadata(state->decoder)) {
        std::snprintf(error, errorSize, "it is no FLAC file");
        closeFlac(state);
        return false;
    }
    // Checked before any audio is decoded, because keepBlock does no checking of its own.
    if (state->channels != 2 || state->bits != 16 || state->rate != 44100) {
        std::snprintf(error, errorSize, "its audio is %u Hz, %u-bit, %u channel(s); expected 44,100 Hz 16-bit stereo",
                      state->rate, state->bits, state->channels);
        closeFlac(state);
        return false;
    }
    *frames = state->frames;
    *gaplessKnown = true;
    *data = state;
    return true;
}

int64_t readFlac(void* data, int16_t* pcm, uint32_t maxFrames) {
    FlacState* state = static_cast<FlacState*>(data);
    // Both are 0 after the open, so the first read decodes a block. One step may deliver no audio,
    // hence the loop; the end is tested only once the kept block is used up, so its last frames
    // are not lost.
    while (state->used == state->block.size()) {
        if (flac->getState(state->decoder) == FLAC__STREAM_DECODER_END_OF_STREAM) return 0;
        state->block.clear();
        state->used = 0;
        if (!flac->processSingle(state->decoder)) return -1;
    }
    size_t frames = (state->block.size() - state->used) / 2;
    // A block of 4,096 frames read with room for 1,000 gives 1,000 and leaves 3,096 for later
    // calls.
    if (frames > maxFrames) frames = maxFrames;
    for (size_t i = 0; i < frames * 2; ++i) pcm[i] = state->block[state->used + i];
    state->used += frames * 2;
    return static_cast<int64_t>(frames);
}

}  // namespace

const AudioBackend kFlacBackend = {openFlac, readFlac, closeFlac};
