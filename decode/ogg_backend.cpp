// Ogg Vorbis through libvorbisfile. A file may chain several streams, each
// with its own rate and channels: every one of them must be CD audio. A page
// that is missing or damaged (a hole) is an error, and so is a file whose
// last page does not close its stream: an Ogg file carries no length of its
// own, so a cut one would otherwise decode as a shorter, whole track.
#include <cstdio>
#include <cstring>
#include <vector>

#include "decode/audio_backend.h"
#include "decode/seam_file.h"
#include "disc/cd_audio.h"
#include "platform/decoder_libraries.h"

namespace {

struct OggState {
    const VorbisfileCalls* vorbisfile;
    OggVorbis_File file;
    uint64_t promised;
    uint64_t delivered;
};

size_t readThroughSeam(void* out, size_t size, size_t count, void* source) {
    bool failed = false;
    size_t given = static_cast<SeamFile*>(source)->read(out, size * count, &failed);
    return size == 0 ? 0 : given / size;
}

int seekThroughSeam(void* source, ogg_int64_t offset, int whence) {
    return static_cast<SeamFile*>(source)->seek(offset, whence) ? 0 : -1;
}

int closeThroughSeam(void* source) {
    delete static_cast<SeamFile*>(source);
    return 0;
}

long tellThroughSeam(void* source) { return long(static_cast<SeamFile*>(source)->tell()); }

// An Ogg page: "OggS", version 0, its flags, ..., the count of its segments
// at byte 26, their lengths, then the body.
constexpr size_t kPageHeaderSize = 27;
constexpr uint8_t kEndOfStream = 0x04;
constexpr size_t kLargestPage = kPageHeaderSize + 255 + 255 * 255;

// Whether the file ends with a whole page that ends its stream.
bool endsItsStream(SeamFile* file) {
    std::vector<uint8_t> tail(kLargestPage);
    uint64_t size = 0;
    bool failed = false;
    size_t got = 0;
    if (file->size(&size) && file->seek(int64_t(size > tail.size() ? size - tail.size() : 0), SEEK_SET)) {
        got = file->read(tail.data(), tail.size(), &failed);
    }
    file->seek(0, SEEK_SET);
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

bool openOgg(const SystemCalls& system, const char* path, void** data, bool* gaplessKnown, DecodeFault* fault) {
    LibraryProblem problem{};
    const VorbisfileCalls* vorbisfile = vorbisfileCalls(&problem);
    if (vorbisfile == nullptr) {
        libraryFault(problem, fault);
        return false;
    }
    SystemResult opened;
    SeamFile* source = SeamFile::open(system, path, &opened);
    if (source == nullptr) {
        fault->kind = SeamFile::openFault(opened);
        return false;
    }
    // A cut file closes no stream: Ogg carries no length of its own.
    bool whole = endsItsStream(source);
    OggState* state = new OggState{};
    state->vorbisfile = vorbisfile;
    const ov_callbacks callbacks{readThroughSeam, seekThroughSeam, closeThroughSeam, tellThroughSeam};
    // The file is the decoder's from here: clearing it closes the file.
    if (vorbisfile->openCallbacks(source, &state->file, nullptr, 0, callbacks) != 0) {
        fault->kind = DecodeFaultKind::kNoOggVorbis;
        closeThroughSeam(source);
        delete state;
        return false;
    }
    long streams = vorbisfile->streams(&state->file);
    for (long i = 0; i < streams; ++i) {
        vorbis_info* info = vorbisfile->info(&state->file, int(i));
        if (info == nullptr || info->channels != int(kCdChannels) || info->rate != long(kCdSampleRate)) {
            fault->kind = DecodeFaultKind::kOggNotCdAudio;
            fault->rate = info != nullptr && info->rate > 0 ? uint32_t(info->rate) : 0;
            fault->channels = info != nullptr && info->channels > 0 ? uint32_t(info->channels) : 0;
            fault->laterPart = i > 0;
            closeOgg(state);
            return false;
        }
    }
    if (!whole) {
        fault->kind = DecodeFaultKind::kLastPageOpen;
        closeOgg(state);
        return false;
    }
    ogg_int64_t total = vorbisfile->pcmTotal(&state->file, -1);
    state->promised = total < 0 ? 0 : static_cast<uint64_t>(total);
    *gaplessKnown = true;
    *data = state;
    return true;
}

int64_t readOgg(void* data, int16_t* pcm, uint32_t maxFrames, DecodeFault* fault) {
    OggState* state = static_cast<OggState*>(data);
    int section = 0;
    bool bigEndian = false;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bigEndian = true;
#endif
    long got = state->vorbisfile->read(&state->file, reinterpret_cast<char*>(pcm), int(maxFrames) * 4, bigEndian ? 1 : 0, 2,
                                1, &section);
    if (got < 0) {
        fault->kind = got == OV_HOLE ? DecodeFaultKind::kStreamHole : DecodeFaultKind::kStreamDamaged;
        return -1;
    }
    if (got == 0 && state->promised != 0 && state->delivered != state->promised) {
        shortStreamFault(state->delivered, state->promised, SampleCounter::kLastPage, false, fault);
        return -1;
    }
    state->delivered += static_cast<uint64_t>(got / 4);
    return got / 4;
}

}  // namespace

const AudioBackend kOggBackend = {openOgg, readOgg, closeOgg, nullptr};
