// MP3 through libmpg123 with gapless decoding on: the LAME/Xing tag's encoder
// delay and padding are removed, so the frames are the original track's. The
// decoder does not search for its place again after damaged bytes (it would
// skip audio without a word), and an MP3 whose tag counts its frames must
// deliver all of them. The file is read through the run's system calls.
#include "decode/audio_backend.h"
#include "decode/seam_file.h"
#include "disc/cd_audio.h"
#include "platform/decoder_libraries.h"

namespace {

mpg123_ssize_t readThroughSeam(void* handle, void* out, size_t count) {
    bool failed = false;
    size_t given = static_cast<SeamFile*>(handle)->read(out, count, &failed);
    return failed ? -1 : mpg123_ssize_t(given);
}

off_t seekThroughSeam(void* handle, off_t offset, int whence) {
    SeamFile* file = static_cast<SeamFile*>(handle);
    return file->seek(offset, whence) ? off_t(file->tell()) : off_t(-1);
}

void closeThroughSeam(void* handle) { delete static_cast<SeamFile*>(handle); }

struct Mp3State {
    const Mpg123Calls* mpg123;
    mpg123_handle* decoder;
    uint64_t promised;  // from the tag; 0 without one
    uint64_t delivered;
};

void closeMp3(void* data) {
    Mp3State* state = static_cast<Mp3State*>(data);
    state->mpg123->close(state->decoder);
    state->mpg123->destroy(state->decoder);
    delete state;
}

bool openMp3(const SystemCalls& system, const char* path, void** data, bool* gaplessKnown, DecodeFault* fault) {
    LibraryProblem problem{};
    const Mpg123Calls* mpg123 = mpg123Calls(&problem);
    if (mpg123 == nullptr) {
        libraryFault(problem, fault);
        return false;
    }
    int code = MPG123_OK;
    mpg123_handle* decoder = mpg123->create(nullptr, &code);
    if (decoder == nullptr) {
        fault->kind = DecodeFaultKind::kDecoderCannotStart;
        return false;
    }
    mpg123->param(decoder, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_NO_RESYNC, 0);
    // Mono is taken from the file as it is so that it can be refused: one
    // rule for every decoder, whatever it could convert.
    mpg123->formatNone(decoder);
    mpg123->format(decoder, kCdSampleRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0, encoding = 0;
    SystemResult opened;
    SeamFile* reader = SeamFile::open(system, path, &opened);
    if (reader == nullptr) {
        fault->kind = SeamFile::openFault(opened);
        mpg123->destroy(decoder);
        return false;
    }
    if (mpg123->replaceReaderHandle(decoder, readThroughSeam, seekThroughSeam, closeThroughSeam) != MPG123_OK) {
        delete reader;
        fault->kind = DecodeFaultKind::kCannotReadThrough;
        mpg123->destroy(decoder);
        return false;
    }
    // From here the decoder owns the file, opened or not: closing the decoder closes it.
    if (mpg123->openHandle(decoder, reader) != MPG123_OK) {
        mpg123->close(decoder);
        faultWithWords(DecodeFaultKind::kNoMp3, mpg123->errorText(decoder), fault);
        mpg123->destroy(decoder);
        return false;
    }
    if (mpg123->getFormat(decoder, &rate, &channels, &encoding) != MPG123_OK) {
        faultWithWords(DecodeFaultKind::kNoMp3, mpg123->errorText(decoder), fault);
        mpg123->close(decoder);
        mpg123->destroy(decoder);
        return false;
    }
    if (channels != int(kCdChannels)) {
        fault->kind = DecodeFaultKind::kMp3NotStereo;
        fault->channels = uint32_t(channels);
        mpg123->close(decoder);
        mpg123->destroy(decoder);
        return false;
    }
    long delay = -1;
    mpg123->getState(decoder, MPG123_ENC_DELAY, &delay, nullptr);
    *gaplessKnown = delay >= 0;
    off_t length = *gaplessKnown ? mpg123->length(decoder) : -1;
    *data = new Mp3State{mpg123, decoder, length > 0 ? static_cast<uint64_t>(length) : 0, 0};
    return true;
}

int64_t readMp3(void* data, int16_t* pcm, uint32_t maxFrames, DecodeFault* fault) {
    Mp3State* state = static_cast<Mp3State*>(data);
    const Mpg123Calls* mpg123 = state->mpg123;
    size_t done = 0;
    int code = mpg123->read(state->decoder, reinterpret_cast<unsigned char*>(pcm), size_t(maxFrames) * 4, &done);
    // The format was settled at the open: a new one later is a part of
    // another kind (or damage that looks like one).
    if (code == MPG123_NEW_FORMAT) {
        fault->kind = DecodeFaultKind::kMp3PartOtherFormat;
        return -1;
    }
    if (code != MPG123_OK && code != MPG123_DONE) {
        faultWithWords(DecodeFaultKind::kStreamDamaged, mpg123->errorText(state->decoder), fault);
        return -1;
    }
    state->delivered += done / 4;
    if (code == MPG123_DONE && done == 0 && state->promised != 0 && state->delivered != state->promised) {
        shortStreamFault(state->delivered, state->promised, SampleCounter::kTag, true, fault);
        return -1;
    }
    return static_cast<int64_t>(done / 4);
}

// The tag's count, where the decoder takes it as exact (a LAME/Xing tag with
// its frames, not an estimate from the file's size) and every frame's header
// is there to the end: a scan of the headers, which decodes nothing, finds a
// cut file or one whose frames lost their sync, so that only a file whose
// damage lies inside its frames waits for the decode to be found.
bool exactMp3Length(void* data, uint64_t* frames) {
    Mp3State* state = static_cast<Mp3State*>(data);
    const Mpg123Calls* mpg123 = state->mpg123;
    long accurate = 0;
    if (state->promised == 0 || mpg123->getState(state->decoder, MPG123_ACCURATE, &accurate, nullptr) != MPG123_OK ||
        accurate == 0 || mpg123->scan(state->decoder) != MPG123_OK) {
        return false;
    }
    off_t scanned = mpg123->length(state->decoder);
    if (scanned <= 0 || uint64_t(scanned) != state->promised) return false;
    *frames = state->promised;
    return true;
}

}  // namespace

const AudioBackend kMp3Backend = {openMp3, readMp3, closeMp3, exactMp3Length};
