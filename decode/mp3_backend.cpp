// MP3 through libmpg123 with gapless decoding on: the LAME/Xing tag's encoder
// delay and padding are removed, so the frames are the original track's. The
// decoder does not search for its place again after damaged bytes (it would
// skip audio without a word), and an MP3 whose tag counts its frames must
// deliver all of them. The file is read through a buffer of this program's
// own, in large reads: the library's own reader asks for a frame at a time
// (a few hundred bytes), hundreds of thousands of reads for an hour of audio.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "decode/audio_backend.h"
#include "platform/decoder_libraries.h"
#include "platform/system_calls.h"

namespace {

constexpr size_t kReadBuffer = 64 * 1024;

// The file as the decoder reads it: through the system's calls, a buffer at
// a time.
struct BufferedFile {
    FileHandle file;
    std::vector<uint8_t> buffer;
    uint64_t bufferAt;  // the file's offset of buffer[0]
    size_t filled;
    uint64_t position;  // where the decoder reads next
};

mpg123_ssize_t readBuffered(void* handle, void* out, size_t count) {
    BufferedFile& file = *static_cast<BufferedFile*>(handle);
    uint8_t* to = static_cast<uint8_t*>(out);
    size_t given = 0;
    while (given < count) {
        if (file.position >= file.bufferAt && file.position < file.bufferAt + file.filled) {
            size_t at = size_t(file.position - file.bufferAt), take = file.filled - at;
            if (take > count - given) take = count - given;
            std::copy(file.buffer.begin() + at, file.buffer.begin() + at + take, to + given);
            given += take;
            file.position += take;
            continue;
        }
        uint64_t now = 0;
        uint32_t got = 0;
        if (!systemCalls->seekFile(file.file, int64_t(file.position), SeekOrigin::kBegin, &now) ||
            !systemCalls->readFile(file.file, file.buffer.data(), uint32_t(file.buffer.size()), &got)) {
            return given > 0 ? mpg123_ssize_t(given) : -1;
        }
        file.bufferAt = file.position;
        file.filled = got;
        if (got == 0) break;
    }
    return mpg123_ssize_t(given);
}

off_t seekBuffered(void* handle, off_t offset, int whence) {
    BufferedFile& file = *static_cast<BufferedFile*>(handle);
    uint64_t size = 0;
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(file.position) : -1;
    if (whence == SEEK_END) {
        if (!systemCalls->fileSize(file.file, &size)) return -1;
        base = int64_t(size);
    }
    if (base < 0 || base + offset < 0) return -1;
    file.position = uint64_t(base + offset);
    return off_t(file.position);
}

void closeBuffered(void* handle) {
    BufferedFile* file = static_cast<BufferedFile*>(handle);
    systemCalls->closeFile(file->file);
    delete file;
}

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

bool openMp3(const char* path, void** data, bool* gaplessKnown, char* error, size_t errorSize) {
    const Mpg123Calls* mpg123 = mpg123Calls(error, errorSize);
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
    FileHandle file = systemCalls->openForReading(path);
    if (file == kNoFile) {
        std::snprintf(error, errorSize, "it cannot be opened");
        mpg123->destroy(decoder);
        return false;
    }
    BufferedFile* reader = new BufferedFile{file, std::vector<uint8_t>(kReadBuffer), 0, 0, 0};
    if (mpg123->replaceReaderHandle(decoder, readBuffered, seekBuffered, closeBuffered) != MPG123_OK) {
        closeBuffered(reader);
        std::snprintf(error, errorSize, "the MP3 decoder cannot read through this program");
        mpg123->destroy(decoder);
        return false;
    }
    // From here the decoder owns the file, opened or not: closing the decoder closes it.
    if (mpg123->openHandle(decoder, reader) != MPG123_OK) {
        mpg123->close(decoder);
        std::snprintf(error, errorSize, "it is no MP3 of 44,100 Hz stereo audio (%s)", mpg123->errorText(decoder));
        mpg123->destroy(decoder);
        return false;
    }
    if (mpg123->getFormat(decoder, &rate, &channels, &encoding) != MPG123_OK) {
        std::snprintf(error, errorSize, "it is no MP3 of 44,100 Hz stereo audio (%s)", mpg123->errorText(decoder));
        mpg123->close(decoder);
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
    *data = new Mp3State{mpg123, decoder, length > 0 ? static_cast<uint64_t>(length) : 0, 0};
    return true;
}

int64_t readMp3(void* data, int16_t* pcm, uint32_t maxFrames, char* error, size_t errorSize) {
    Mp3State* state = static_cast<Mp3State*>(data);
    const Mpg123Calls* mpg123 = state->mpg123;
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
