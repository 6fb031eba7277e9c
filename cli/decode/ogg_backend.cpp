// Ogg Vorbis through libvorbisfile, whose sample count is exact.
#include <cstdio>

#include "cli/decode/audio_backend.h"
#include "cli/decode/decoder_libraries.h"

namespace {

// Filled by openOgg, which must succeed before readOgg or closeOgg is called.
const VorbisfileCalls* vorbisfile;

bool openOgg(const char* name, bool, void** state, uint64_t* frames, bool* gaplessKnown, char* error,
             size_t errorSize) {
    vorbisfile = vorbisfileCalls(error, errorSize);
    if (vorbisfile == nullptr) return false;
    OggVorbis_File* file = new OggVorbis_File;
    // After a failed open the library holds nothing of the file, so only the structure is freed;
    // the later refusal has to call clear first.
    if (vorbisfile->open(name, file) != 0) {
        std::snprintf(error, errorSize, "it is no Ogg Vorbis file");
        delete file;
        return false;
    }
    vorbis_info* info = vorbisfile->info(file, -1);
    if (info == nullptr || info->channels != 2 || info->rate != 44100) {
        std::snprintf(error, errorSize, "its audio is %ld Hz with %d channel(s), expected 44,100 Hz stereo",
                      info ? info->rate : 0L, info ? info->channels : 0);
        vorbisfile->clear(file);
        delete file;
        return false;
    }
    // The -1 asks for the total over all logical streams in the file; a negative answer is an
    // error and becomes 0 frames.
    ogg_int64_t total = vorbisfile->pcmTotal(file, -1);
    *frames = total < 0 ? 0 : static_cast<uint64_t>(total);
    *gaplessKnown = true;
    *state = file;
    return true;
}

// One call usually gives far less than maxFrames, so a short count is not the end; only 0 is.
int64_t readOgg(void* state, int16_t* pcm, uint32_t maxFrames) {
    int section = 0;
    bool bigEndian = false;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bigEndian = true;
#endif
    // The arguments 2 and 1 ask for 16-bit signed samples. The result is in bytes: 4,096 bytes are
    // 1,024 frames. Any negative code, a gap in the data included, becomes -1.
    long got = vorbisfile->read(static_cast<OggVorbis_File*>(state), reinterpret_cast<char*>(pcm), int(maxFrames) * 4,
                       bigEndian ? 1 : 0, 2, 1, &section);
    return got < 0 ? -1 : got / 4;
}

// clear closes the file and frees the library's memory, but the structure itself came from new in
// openOgg.
void closeOgg(void* state) {
    vorbisfile->clear(static_cast<OggVorbis_File*>(state));
    delete static_cast<OggVorbis_File*>(state);
}

}  // namespace

const AudioBackend kOggBackend = {openOgg, readOgg, closeOgg};
