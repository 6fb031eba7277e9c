// Ogg Vorbis through libvorbisfile. A file may chain several streams, each
// with its own rate and channels: every one of them must be CD audio. A page
// that is missing or damaged (a hole) is an error, and so is a file whose
// last page does not close its stream: an Ogg file carries no length of its
// own, so a cut one would otherwise decode as a shorter, whole track.
#include <cstdio>
#include <cstring>
#include <vector>

#include "decode/audio_backend.h"
#include "platform/decoder_libraries.h"
#include "report/grouped_number.h"

namespace {

struct OggState {
    const VorbisfileCalls* vorbisfile;
    OggVorbis_File file;
    uint64_t promised;
    uint64_t delivered;
};

// An Ogg page: "OggS", version 0, its flags, ..., the count of its segments
// at byte 26, their lengths, then the body.
constexpr size_t kPageHeaderSize = 27;
constexpr uint8_t kEndOfStream = 0x04;
constexpr size_t kLargestPage = kPageHeaderSize + 255 + 255 * 255;

// Whether the file ends with a whole page that ends its stream.
bool endsItsStream(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    std::vector<uint8_t> tail(kLargestPage);
    size_t got = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        long from = size > long(tail.size()) ? size - long(tail.size()) : 0;
        if (size >= 0 && std::fseek(file, from, SEEK_SET) == 0) got = std::fread(tail.data(), 1, tail.size(), file);
    }
    std::fclose(file);
    for (size_t at = got >= kPageHeaderSize ? got - kPageHeaderSize + 1 : 0; at-- > 0;) {
        if (std::memcmp(&tail[at], "OggS", 4) != 0 || tail[at + 4] != 0) continue;
        size_t segments = tail[at + 26], end = at + kPageHeaderSize + segments;
        if (end > got) continue;
        for (size_t i = 0; i < segments; ++i) end += tail[at + kPageHeaderSize + i];
        if (end == got) return (tail[at + 5] & kEndOfStream) != 0;
    }
    return false;
}

void closeOgg(void* data) {
    OggState* state = static_cast<OggState*>(data);
    state->vorbisfile->clear(&state->file);
    delete state;
}

bool openOgg(const char* path, void** data, bool* gaplessKnown, char* error, size_t errorSize) {
    const VorbisfileCalls* vorbisfile = vorbisfileCalls(error, errorSize);
    if (vorbisfile == nullptr) return false;
    OggState* state = new OggState{};
    state->vorbisfile = vorbisfile;
    if (vorbisfile->open(path, &state->file) != 0) {
        std::snprintf(error, errorSize, "it is no Ogg Vorbis file");
        delete state;
        return false;
    }
    long streams = vorbisfile->streams(&state->file);
    for (long i = 0; i < streams; ++i) {
        vorbis_info* info = vorbisfile->info(&state->file, int(i));
        if (info == nullptr || info->channels != 2 || info->rate != 44100) {
            char rate[kGroupedNumberSize];
            formatGrouped(info != nullptr && info->rate > 0 ? uint64_t(info->rate) : 0, rate);
            std::snprintf(error, errorSize, "%s audio is %s Hz with %d channel(s), expected 44,100 Hz stereo",
                          i == 0 ? "its" : "a later part of its", rate, info ? info->channels : 0);
            closeOgg(state);
            return false;
        }
    }
    if (!endsItsStream(path)) {
        std::snprintf(error, errorSize, "its last page does not end its stream (a cut file)");
        closeOgg(state);
        return false;
    }
    ogg_int64_t total = vorbisfile->pcmTotal(&state->file, -1);
    state->promised = total < 0 ? 0 : static_cast<uint64_t>(total);
    *gaplessKnown = true;
    *data = state;
    return true;
}

int64_t readOgg(void* data, int16_t* pcm, uint32_t maxFrames, char* error, size_t errorSize) {
    OggState* state = static_cast<OggState*>(data);
    int section = 0;
    bool bigEndian = false;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bigEndian = true;
#endif
    long got = state->vorbisfile->read(&state->file, reinterpret_cast<char*>(pcm), int(maxFrames) * 4, bigEndian ? 1 : 0, 2,
                                1, &section);
    if (got < 0) {
        std::snprintf(error, errorSize, "%s", got == OV_HOLE ? "a part of the stream is missing or damaged"
                                                             : "the stream is damaged");
        return -1;
    }
    if (got == 0 && state->promised != 0 && state->delivered != state->promised) {
        describeShortStream(state->delivered, state->promised, "its last page", "a damaged file", error, errorSize);
        return -1;
    }
    state->delivered += static_cast<uint64_t>(got / 4);
    return got / 4;
}

}  // namespace

const AudioBackend kOggBackend = {openOgg, readOgg, closeOgg, nullptr};
