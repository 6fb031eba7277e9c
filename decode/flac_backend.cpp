// FLAC through libFLAC. Every frame carries a checksum and the stream its
// audio's MD5: a frame the decoder skips (lost sync, a bad checksum) or a
// stream that ends before its stream info's sample count is an error, never
// silence in its place.
#include <cstdio>
#include <vector>

#include "decode/audio_backend.h"
#include "decode/seam_file.h"
#include "disc/cd_audio.h"
#include "platform/decoder_libraries.h"

namespace {

// libFLAC hands this back to each callback as its client data, so the callbacks and readFlac work
// on the same state: keepBlock fills block, and readFlac drains it.
struct FlacState {
    const FlacCalls* flac;
    SeamFile* file;
    FLAC__StreamDecoder* decoder;
    std::vector<int16_t> block;  // frames of the last decoded block not yet read, interleaved
    // Counts single samples, not frames: once 100 stereo frames are read it stands at 200. Equal
    // to block.size() means that nothing is left to hand out.
    size_t used;
    bool haveInfo;
    unsigned channels, bits, rate;
    uint64_t promised;  // the stream info's sample count; 0 where the encoder could not tell (a pipe)
    uint64_t delivered;
    DecodeFaultKind fault;  // the first thing that went wrong, if anything did
};

// Asked of the stream info at the open and again of each frame's header, because a FLAC frame
// carries its own format.
bool isCdAudioStream(unsigned channels, unsigned bits, unsigned rate) { return isCdAudio(true, rate, channels, bits); }

// On entry bytes holds the room in out, on return what was put there.
FLAC__StreamDecoderReadStatus readThroughSeam(const FLAC__StreamDecoder*, FLAC__byte out[], size_t* bytes, void* data) {
    bool failed = false;
    *bytes = static_cast<FlacState*>(data)->file->read(out, *bytes, &failed);
    // Tested before the count, since a failed read also gives 0 bytes and would otherwise pass for
    // the end of the stream.
    if (failed) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderSeekStatus seekThroughSeam(const FLAC__StreamDecoder*, FLAC__uint64 offset, void* data) {
    return static_cast<FlacState*>(data)->file->seek(int64_t(offset), SEEK_SET) ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
                                                                                : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
}

FLAC__StreamDecoderTellStatus tellThroughSeam(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* data) {
    *offset = static_cast<FlacState*>(data)->file->tell();
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus lengthThroughSeam(const FLAC__StreamDecoder*, FLAC__uint64* length, void* data) {
    uint64_t size = 0;
    if (!static_cast<FlacState*>(data)->file->size(&size)) return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
    *length = size;
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

// When the size cannot be had this answers "not at the end", so that the decoder goes on to a
// read. The position may lie past the size, as seeking does not clamp it.
FLAC__bool endThroughSeam(const FLAC__StreamDecoder*, void* data) {
    SeamFile* file = static_cast<FlacState*>(data)->file;
    uint64_t size = 0;
    return file->size(&size) && file->tell() >= size;
}

// Runs inside processSingle, once a frame is decoded. The decoder's buffers hold one channel each
// and are its own again after the call, so the samples are copied out here, interleaved.
FLAC__StreamDecoderWriteStatus keepBlock(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const buffer[], void* data) {
    FlacState* state = static_cast<FlacState*>(data);
    const FLAC__FrameHeader& header = frame->header;
    if (!isCdAudioStream(header.channels, header.bits_per_sample, header.sample_rate)) {
        state->fault = DecodeFaultKind::kFlacPartNotCdAudio;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    // This replaces the block before it, which loses nothing because readFlac asks for another
    // only when all samples are used. The check above guarantees the two channels read below.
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

// libFLAC may report an error here and still let processSingle succeed by going on to the next
// good frame. The fault noted here is what makes readFlac stop; a fault already noted is kept.
void keepError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* data) {
    FlacState* state = static_cast<FlacState*>(data);
    if (state->fault != DecodeFaultKind::kNone) return;
    switch (status) {
        case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC:
            state->fault = DecodeFaultKind::kLostSync;
            break;
        case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH:
            state->fault = DecodeFaultKind::kFrameChecksum;
            break;
        default:
            state->fault = DecodeFaultKind::kFrameDamaged;
            break;
    }
}

// Also cleans up after a failed open, where the decoder may be null. The decoder goes first, as
// its callbacks point at the state and the file.
void closeFlac(void* data) {
    FlacState* state = static_cast<FlacState*>(data);
    if (state->decoder != nullptr) state->flac->destroy(state->decoder);
    delete state->file;
    delete state;
}

bool openFlac(const SystemCalls& system, const char* path, void** data, bool* gaplessKnown, DecodeFault* fault) {
    LibraryProblem problem{};
    const FlacCalls* flac = flacCalls(&problem);
    if (flac == nullptr) {
        libraryFault(problem, fault);
        return false;
    }
    SystemResult opened;
    SeamFile* file = SeamFile::open(system, path, &opened);
    if (file == nullptr) {
        fault->kind = SeamFile::openFault(opened);
        return false;
    }
    FlacState* state = new FlacState{flac, file, flac->create(), {}, 0, false, 0, 0, 0, 0, 0, DecodeFaultKind::kNone};
    if (state->decoder != nullptr) flac->setMd5Checking(state->decoder, true);
    if (state->decoder == nullptr ||
        flac->initStream(state->decoder, readThroughSeam, seekThroughSeam, tellThroughSeam, lengthThroughSeam,
                         endThroughSeam, keepBlock, keepInfo, keepError, state) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !flac->processMetadata(state->decoder) || !state->haveInfo) {
        fault->kind = DecodeFaultKind::kNoFlac;
        closeFlac(state);
        return false;
    }
    if (!isCdAudioStream(state->channels, state->bits, state->rate)) {
        fault->kind = DecodeFaultKind::kFlacNotCdAudio;
        fault->rate = state->rate;
        fault->bits = state->bits;
        fault->channels = state->channels;
        closeFlac(state);
        return false;
    }
    *gaplessKnown = true;
    *data = state;
    return true;
}

// The end of the stream: whole when the sample count and the MD5 agree.
int64_t endOfFlac(FlacState* state, DecodeFault* fault) {
    // With 1000 samples promised and 900 delivered the stream is short; a promise of 0 skips the
    // test. It comes before the MD5, which a cut stream would fail too, so that the more telling
    // fault is given.
    if (state->promised != 0 && state->delivered != state->promised) {
        shortStreamFault(state->delivered, state->promised, SampleCounter::kStreamInfo, true, fault);
        return -1;
    }
    if (!state->flac->finish(state->decoder)) {
        fault->kind = DecodeFaultKind::kAudioNotItsChecksum;
        return -1;
    }
    return 0;
}

// Gives the number of frames put into pcm, 0 at a whole end, or -1 with fault set.
int64_t readFlac(void* data, int16_t* pcm, uint32_t maxFrames, DecodeFault* fault) {
    FlacState* state = static_cast<FlacState*>(data);
    bool clean = state->fault == DecodeFaultKind::kNone;
    // Loops because a step of the decoder may bring no audio, as when it only reaches the end; the
    // emptied block then keeps the condition true.
    while (state->used == state->block.size()) {
        if (clean && state->flac->getState(state->decoder) == FLAC__STREAM_DECODER_END_OF_STREAM) {
            return endOfFlac(state, fault);
        }
        state->block.clear();
        state->used = 0;
        bool processed = clean && state->flac->processSingle(state->decoder);
        clean = state->fault == DecodeFaultKind::kNone;
        // Both are needed: an error from keepError can come with a successful step, while a
        // decoder can fail without any callback having noted why.
        if (!processed || !clean) {
            fault->kind = !clean ? state->fault : DecodeFaultKind::kDecoderFailed;
            return -1;
        }
    }
    // A block larger than the caller's room is given in parts: 4096 frames with room for 3000 give
    // 3000, leave used at 6000, and the next call gives 1096.
    size_t frames = (state->block.size() - state->used) / 2;
    if (frames > maxFrames) frames = maxFrames;
    for (size_t i = 0; i < frames * 2; ++i) pcm[i] = state->block[state->used + i];
    state->used += frames * 2;
    return static_cast<int64_t>(frames);
}

}  // namespace

// The null exactLength makes measure decode the whole track to learn its length.
const AudioBackend kFlacBackend = {openFlac, readFlac, closeFlac, nullptr};
