// FLAC through libFLAC. Every frame carries a checksum and the stream its
// audio's MD5: a frame the decoder skips (lost sync, a bad checksum) or a
// stream that ends before its stream info's sample count is an error, never
// silence in its place.
#include <cstdio>
#include <vector>

#include "decode/audio_backend.h"
#include "platform/decoder_libraries.h"
#include "report/grouped_number.h"

namespace {

struct FlacState {
    const FlacCalls* flac;
    FLAC__StreamDecoder* decoder;
    std::vector<int16_t> block;  // frames of the last decoded block not yet read, interleaved
    size_t used;
    bool haveInfo;
    unsigned channels, bits, rate;
    uint64_t promised;  // the stream info's sample count; 0 where the encoder could not tell (a pipe)
    uint64_t delivered;
    const char* fault;  // the first thing that went wrong, if anything did
};

bool isCdAudio(unsigned channels, unsigned bits, unsigned rate) {
    return channels == 2 && bits == 16 && rate == 44100;
}

FLAC__StreamDecoderWriteStatus keepBlock(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const buffer[], void* data) {
    FlacState* state = static_cast<FlacState*>(data);
    const FLAC__FrameHeader& header = frame->header;
    if (!isCdAudio(header.channels, header.bits_per_sample, header.sample_rate)) {
        state->fault = "a part of it is not 44,100 Hz 16-bit stereo";
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    state->block.resize(size_t(header.blocksize) * 2);
    for (unsigned i = 0; i < header.blocksize; ++i) {
        state->block[2 * i] = static_cast<int16_t>(buffer[0][i]);
        state->block[2 * i + 1] = static_cast<int16_t>(buffer[1][i]);
    }
    state->used = 0;
    state->delivered += header.blocksize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void keepInfo(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* data) {
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) return;
    FlacState* state = static_cast<FlacState*>(data);
    state->haveInfo = true;
    state->channels = metadata->data.stream_info.channels;
    state->bits = metadata->data.stream_info.bits_per_sample;
    state->rate = metadata->data.stream_info.sample_rate;
    state->promised = metadata->data.stream_info.total_samples;
}

void keepError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* data) {
    FlacState* state = static_cast<FlacState*>(data);
    if (state->fault != nullptr) return;
    switch (status) {
        case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC:
            state->fault = "the decoder lost its place in the stream (damaged bytes)";
            break;
        case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH:
            state->fault = "a frame fails its checksum (damaged bytes)";
            break;
        default:
            state->fault = "a frame is damaged";
            break;
    }
}

void closeFlac(void* data) {
    FlacState* state = static_cast<FlacState*>(data);
    state->flac->destroy(state->decoder);
    delete state;
}

bool openFlac(const char* path, void** data, bool* gaplessKnown, char* error, size_t errorSize) {
    const FlacCalls* flac = flacCalls(error, errorSize);
    if (flac == nullptr) return false;
    FlacState* state = new FlacState{flac, flac->create(), {}, 0, false, 0, 0, 0, 0, 0, nullptr};
    if (state->decoder != nullptr) flac->setMd5Checking(state->decoder, true);
    if (state->decoder == nullptr ||
        flac->initFile(state->decoder, path, keepBlock, keepInfo, keepError, state) !=
            FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !flac->processMetadata(state->decoder) || !state->haveInfo) {
        std::snprintf(error, errorSize, "it is no FLAC file");
        closeFlac(state);
        return false;
    }
    if (!isCdAudio(state->channels, state->bits, state->rate)) {
        char rate[kGroupedNumberSize];
        formatGrouped(state->rate, rate);
        std::snprintf(error, errorSize, "its audio is %s Hz, %u-bit, %u channel(s); expected 44,100 Hz 16-bit stereo",
                      rate, state->bits, state->channels);
        closeFlac(state);
        return false;
    }
    *gaplessKnown = true;
    *data = state;
    return true;
}

// The end of the stream: whole when the sample count and the MD5 agree.
int64_t endOfFlac(FlacState* state, char* error, size_t errorSize) {
    if (state->promised != 0 && state->delivered != state->promised) {
        describeShortStream(state->delivered, state->promised, "its stream info", "a cut file", error, errorSize);
        return -1;
    }
    if (!state->flac->finish(state->decoder)) {
        std::snprintf(error, errorSize, "its audio does not match the checksum the file carries");
        return -1;
    }
    return 0;
}

int64_t readFlac(void* data, int16_t* pcm, uint32_t maxFrames, char* error, size_t errorSize) {
    FlacState* state = static_cast<FlacState*>(data);
    while (state->used == state->block.size()) {
        if (state->fault == nullptr && state->flac->getState(state->decoder) == FLAC__STREAM_DECODER_END_OF_STREAM) {
            return endOfFlac(state, error, errorSize);
        }
        state->block.clear();
        state->used = 0;
        bool processed = state->fault == nullptr && state->flac->processSingle(state->decoder);
        if (!processed || state->fault != nullptr) {
            std::snprintf(error, errorSize, "%s", state->fault != nullptr ? state->fault : "the decoder failed");
            return -1;
        }
    }
    size_t frames = (state->block.size() - state->used) / 2;
    if (frames > maxFrames) frames = maxFrames;
    for (size_t i = 0; i < frames * 2; ++i) pcm[i] = state->block[state->used + i];
    state->used += frames * 2;
    return static_cast<int64_t>(frames);
}

}  // namespace

const AudioBackend kFlacBackend = {openFlac, readFlac, closeFlac, nullptr};
