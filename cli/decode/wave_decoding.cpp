/*
 * Turns a compressed track into a WAV file of exactly the size its title needs. The extension
 * picks a backend, which measures the track and then feeds it block by block into a draft that
 * replaces the target only when complete. Sizes measured once are kept in a table shared by both
 * public functions, so a later decode can skip the measuring. Audio that is too long is cut and
 * audio that is too short is filled with silence, within the caller's limit.
 */
#include "cli/decode/wave_decoding.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "cli/arguments/options.h"
#include "cli/decode/audio_backend.h"
#include "platform/errors.h"
#include "platform/system_calls.h"
#include "repair/wave_header.h"
#include "repair/draft_name.h"
#include "report/grouped_number.h"
#include "report/report_log.h"

namespace {

// The usual encoder delay of LAME (576 frames) and the decoder's own (529):
// where an MP3 does not say, its audio starts this late.
constexpr uint64_t kAssumedMp3Delay = 576 + 529;
// Large sequential writes, from one block of 64 Ki frames.
constexpr uint32_t kBlockFrames = 64 * 1024;

// Goes by the last dot and ignores case, so "03.FLAC" is taken as FLAC; the contents are checked
// later by the backend's open.
const AudioBackend* backendFor(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return nullptr;
    if (strcasecmp(dot, ".mp3") == 0) return &kMp3Backend;
    if (strcasecmp(dot, ".ogg") == 0) return &kOggBackend;
    if (strcasecmp(dot, ".flac") == 0) return &kFlacBackend;
    return nullptr;
}

struct OpenTrack {
    const AudioBackend* backend;
    void* state;
    uint64_t frames;  // after the alignment
    uint64_t skip;    // frames to drop at the start
};

// On success the caller must close the backend's state; on failure there is nothing to close and
// error holds the reason.
bool openTrack(const char* name, bool measure, OpenTrack* track, char* error, size_t errorSize) {
    track->backend = backendFor(name);
    bool gaplessKnown = true;
    uint64_t frames = 0;
    if (track->backend == nullptr) {
        std::snprintf(error, errorSize, "its kind is not known");
        return false;
    }
    if (!track->backend->open(name, measure, &track->state, &frames, &gaplessKnown, error, errorSize)) return false;
    track->skip = gaplessKnown ? 0 : kAssumedMp3Delay;
    // An MP3 of 1,000,000 frames without gapless information counts as 998,895; one shorter than
    // the delay counts as 0 instead of wrapping round.
    track->frames = frames > track->skip ? frames - track->skip : 0;
    return true;
}

// The whole track's size is read once for the scan's two passes and the repair.
struct KnownSize {
    char name[256];
    uint64_t size;
};
// Looked up by name and not refreshed during the run. When the table is full or a name has 256
// bytes or more, the size is still returned but measured again each time.
KnownSize knownSizes[128];
int knownCount = 0;

// The carriage return rewrites one terminal line, and the line end comes once done reaches total.
// A total of 0 shows 100 percent and avoids a division by zero.
void showProgress(uint32_t k, uint32_t count, const char* name, uint64_t done, uint64_t total) {
    if (!standardErrorIsTerminal()) return;
    unsigned percent = total == 0 ? 100 : static_cast<unsigned>(done * 100 / total);
    std::fprintf(stderr, "\rDecoding track %u of %u: %s %3u%%%s", k, count, name, percent, done >= total ? "\n" : "");
}

// Writes the header and exactly targetSize - 44 bytes of audio into the draft.
bool writeAudio(OpenTrack* track, FileHandle draft, uint32_t targetSize, uint32_t k, uint32_t count,
                const char* name) {
    // 256 KiB, static to keep it off the stack; two calls must therefore not run at once.
    static int16_t pcm[kBlockFrames * 2];
    uint8_t header[kWaveHeaderSize];
    canonicalWaveHeader(targetSize - kWaveHeaderSize, header);
    uint32_t moved = 0;
    if (!systemCalls->writeFile(draft, header, sizeof header, &moved) || moved != sizeof header) return false;
    uint64_t wanted = targetSize - kWaveHeaderSize, written = 0, skip = track->skip;
    while (written < wanted) {
        int64_t got = track->backend->read(track->state, pcm, kBlockFrames);
        if (got < 0) return false;
        if (got == 0) break;
        // The skip may take all or part of a block. With 1,105 frames to skip and 65,536 read,
        // 64,431 frames or 257,724 bytes remain to be written.
        uint64_t from = skip < uint64_t(got) ? skip : uint64_t(got);
        skip -= from;
        uint64_t bytes = (uint64_t(got) - from) * 4;
        // Cuts whatever runs past the track's end, so the file cannot outgrow the size in its
        // header.
        if (bytes > wanted - written) bytes = wanted - written;
        if (!systemCalls->writeFile(draft, pcm + from * 2, uint32_t(bytes), &moved) || moved != bytes) return false;
        written += bytes;
        showProgress(k, count, name, written, wanted);
    }
    // The decoder may end early; the rest is filled with zero samples so that the length still
    // matches the header.
    static const uint8_t silence[4096] = {};
    uint64_t padded = 0;
    bool done = written == wanted ||
                systemCalls->writeRepeatedAt(draft, kWaveHeaderSize + written, silence, sizeof silence,
                                             wanted - written, &padded);
    showProgress(k, count, name, wanted, wanted);
    // Flushed before success is reported, since the caller then renames the draft over the target.
    return done && systemCalls->flushFile(draft);
}

}  // namespace

// False means the track could not be opened or measured; the reason is dropped here. The size is
// that of the WAV to be, header included: 10,000 frames give 40,044 bytes.
bool compressedWaveSize(const char* name, uint64_t* size) {
    for (int i = 0; i < knownCount; ++i) {
        if (std::strcmp(knownSizes[i].name, name) == 0) return *size = knownSizes[i].size, true;
    }
    OpenTrack track;
    char error[256];
    if (!openTrack(name, true, &track, error, sizeof error)) return false;
    track.backend->close(track.state);
    *size = kWaveHeaderSize + track.frames * 4;
    if (knownCount < 128 && std::strlen(name) < sizeof knownSizes[0].name) {
        std::strcpy(knownSizes[knownCount].name, name);
        knownSizes[knownCount++].size = *size;
    }
    return true;
}

// targetSize includes the header and must not be smaller than it, as the subtractions are
// unsigned. The function reports its own failures.
bool decodeIntoWave(const char* name, const char* wave, uint32_t targetSize, uint32_t limitBytes, uint32_t k,
                    uint32_t count) {
    // The length is known from the scan: the decoder need not read the whole
    // file once more to measure it.
    uint64_t size = 0;
    OpenTrack track;
    char error[256];
    bool sized = compressedWaveSize(name, &size);
    // If the size could not be found, this second open measures the track itself or supplies the
    // error text that compressedWaveSize does not pass on.
    if (!openTrack(name, !sized, &track, error, sizeof error)) {
        appendReport("Error:\t'%s' cannot be decoded: %s.\r\n", name, error);
        return false;
    }
    if (!sized) size = kWaveHeaderSize + track.frames * 4;
    uint64_t audio = size - kWaveHeaderSize, needed = targetSize - kWaveHeaderSize;
    char found[kGroupedNumberSize], wanted[kGroupedNumberSize];
    formatGrouped(audio, found);
    formatGrouped(needed, wanted);
    // Subtracts the smaller from the larger because the values are unsigned. The test comes before
    // the draft is created, so a refused track leaves the disk untouched.
    if ((audio > needed ? audio - needed : needed - audio) > limitBytes) {
        track.backend->close(track.state);
        appendReport("Error:\t'%s' decodes to %s bytes of audio where its track holds %s: more than the limit\r\n"
                     "\tallows. Nothing was written; the file may belong to another title.\r\n",
                     name, found, wanted);
        return false;
    }
    char draft[kMaxPath];
    draftNameOf(wave, draft);
    FileHandle file = systemCalls->createOrReplace(draft);
    if (file == kNoFile) {
        track.backend->close(track.state);
        reportError("Error:\tCannot create '%s' : ", draft);
        return false;
    }
    bool written = writeAudio(&track, file, targetSize, k, count, name);
    // Kept at once, because closing the file and the decoder may change the last error.
    uint32_t code = lastErrorCode();
    systemCalls->closeFile(file);
    track.backend->close(track.state);
    // The draft is closed before this rename, and the target's name is touched only here, so a
    // failed decode leaves an earlier file in place.
    if (!written || !systemCalls->renameReplacing(draft, wave)) {
        code = written ? lastErrorCode() : code;
        systemCalls->removeFile(draft);
        // Removing the draft may have changed the error code, and reportError is to give the
        // reason of the real failure.
        setLastErrorCode(code);
        reportError("Error:\tDecoding '%s' into '%s' failed; nothing was written : ", name, wave);
        return false;
    }
    appendReport("Action:\tDecoded '%s' into '%s': %s bytes of audio for the track's %s.\r\n", name, wave, found,
                 wanted);
    if (track.skip > 0) {
        appendReport("Warning:\t'%s' carries no gapless information: its start was aligned by the usual 1,105\r\n"
                     "\tsamples of encoder and decoder delay.\r\n",
                     name);
    }
    return true;
}
