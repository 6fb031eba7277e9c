#include "decode/wave_decoding.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "decode/audio_backend.h"
#include "core/limits.h"
#include "platform/errors.h"
#include "platform/system_calls.h"
#include "repair/wave_header.h"
#include "repair/draft_name.h"
#include "report/decode_texts.h"
#include "report/grouped_number.h"
#include "report/report_log.h"
#include "scan/track_kind.h"

namespace {

// The usual encoder delay of LAME (576 frames) and the decoder's own (529):
// where an MP3 does not say, its audio starts this late.
constexpr uint64_t kAssumedMp3Delay = 576 + 529;
// Large sequential writes, from one block of 64 Ki frames.
constexpr uint32_t kBlockFrames = 64 * 1024;
constexpr size_t kErrorSize = 256;

const AudioBackend* backendFor(const char* name) {
    switch (trackKindOf(name)) {
        case TrackKind::kMp3:
            return &kMp3Backend;
        case TrackKind::kOggVorbis:
            return &kOggBackend;
        case TrackKind::kFlac:
            return &kFlacBackend;
        default:
            return nullptr;
    }
}

struct OpenTrack {
    const AudioBackend* backend;
    void* state;
    uint64_t skip;  // frames to drop at the start
};

bool openTrack(const std::string& path, OpenTrack* track, char* error) {
    track->backend = backendFor(path.c_str());
    bool gaplessKnown = true;
    if (track->backend == nullptr) {
        std::snprintf(error, kErrorSize, "its kind is not known");
        return false;
    }
    if (!track->backend->open(path.c_str(), &track->state, &gaplessKnown, error, kErrorSize)) return false;
    track->skip = gaplessKnown ? 0 : kAssumedMp3Delay;
    return true;
}

// What a whole decode of a track found: its frames after the alignment, or
// why it cannot be decoded. It is measured for the listing it belongs to and
// travels in it (as the track's size), never kept for a later one: a file
// may change between two scans of one run.
struct Measure {
    bool decodable;
    uint64_t frames;
    std::string reason;
};

// Hands the track's aligned frames to take, a block at a time; false on the
// first decoding error (error says which) or when take refuses.
template <typename Take>
bool decodeAll(OpenTrack* track, char* error, Take take) {
    std::vector<int16_t> block(kBlockFrames * 2);
    int16_t* pcm = block.data();
    uint64_t skip = track->skip;
    for (;;) {
        int64_t got = track->backend->read(track->state, pcm, kBlockFrames, error, kErrorSize);
        if (got < 0) return false;
        if (got == 0) return true;
        uint64_t from = skip < uint64_t(got) ? skip : uint64_t(got);
        skip -= from;
        if (!take(pcm + from * 2, uint64_t(got) - from)) return false;
    }
}

// A track's length: from its own count where the backend has an exact one
// (an MP3's LAME/Xing tag), otherwise by decoding it whole.
Measure measure(const std::string& path) {
    Measure result{false, 0, ""};
    OpenTrack track;
    char error[kErrorSize] = "";
    bool opened = openTrack(path, &track, error);
    if (opened && track.skip == 0 && track.backend->exactLength != nullptr) {
        result.decodable = track.backend->exactLength(track.state, &result.frames);
        // The look at the count moved the decoder: the decode starts afresh.
        if (!result.decodable) {
            track.backend->close(track.state);
            opened = openTrack(path, &track, error);
        }
    }
    if (opened) {
        result.decodable = result.decodable || decodeAll(&track, error, [&](const int16_t*, uint64_t frames) {
                               result.frames += frames;
                               return true;
                           });
        track.backend->close(track.state);
    }
    if (!result.decodable) result.reason = error;
    return result;
}

void tell(Progress* progress, uint32_t k, uint32_t count, const char* name, uint64_t done, uint64_t total) {
    if (progress != nullptr) progress->advance(ProgressStep{Work::kDecoding, k, count, name, done, total});
}

// Writes the header and exactly targetSize - 44 bytes of audio into the
// draft: the decoded frames, then silence. The whole track is decoded, and
// must come to the frames measured before; error says why not.
bool writeAudio(OpenTrack* track, FileHandle draft, uint32_t targetSize, uint64_t measuredFrames, uint32_t k,
                uint32_t count, const char* name, Progress* progress, char* error) {
    uint8_t header[kWaveHeaderSize];
    canonicalWaveHeader(targetSize - kWaveHeaderSize, header);
    uint32_t moved = 0;
    if (!systemCalls->writeFile(draft, header, sizeof header, &moved) || moved != sizeof header) return false;
    uint64_t wanted = targetSize - kWaveHeaderSize, written = 0, frames = 0;
    bool decoded = decodeAll(track, error, [&](const int16_t* pcm, uint64_t got) {
        frames += got;
        uint64_t bytes = got * 4 < wanted - written ? got * 4 : wanted - written;
        if (bytes == 0) return true;
        if (!systemCalls->writeFile(draft, pcm, uint32_t(bytes), &moved) || moved != bytes) return false;
        written += bytes;
        tell(progress, k, count, name, written, wanted);
        return true;
    });
    if (!decoded) return false;
    if (frames != measuredFrames) {
        std::snprintf(error, kErrorSize, "it decodes to another length than it did a moment before (it changed)");
        return false;
    }
    static const uint8_t silence[4096] = {};
    uint64_t padded = 0;
    bool done = written == wanted ||
                systemCalls->writeRepeatedAt(draft, kWaveHeaderSize + written, silence, sizeof silence,
                                             wanted - written, &padded);
    tell(progress, k, count, name, wanted, wanted);
    return done && systemCalls->flushFile(draft);
}

}  // namespace

void describeShortStream(uint64_t delivered, uint64_t promised, const char* counter, const char* damage, char* error,
                         size_t errorSize) {
    char deliveredText[kGroupedNumberSize], promisedText[kGroupedNumberSize];
    formatGrouped(delivered, deliveredText);
    formatGrouped(promised, promisedText);
    std::snprintf(error, errorSize, "it ends after %s of the %s samples %s counts (%s)", deliveredText, promisedText,
                  counter, damage);
}

bool compressedWaveSize(const char* folder, const char* name, uint64_t* size, ReportSink& report) {
    const Measure found = measure(std::string(folder) + name);
    if (!found.decodable) {
        appendReport(report, kErrorCannotBeDecoded, name, found.reason.c_str());
        return false;
    }
    *size = kWaveHeaderSize + found.frames * 4;
    return true;
}

bool decodeIntoWave(const char* folder, const char* name, const char* wave, uint32_t targetSize,
                    const DecodeStep& step) {
    ReportSink& report = step.report;
    uint32_t limitBytes = step.limitBytes, k = step.track, count = step.tracks;
    Progress* progress = step.progress;
    std::string path = std::string(folder) + name, wavePath = std::string(folder) + wave;
    // The listing's size is what the track decoded to when it was listed; a
    // track it found undecodable is tried again, to say why.
    uint64_t listed = step.listedSize;
    const Measure found = listed >= uint64_t(kWaveHeaderSize) ? Measure{true, (listed - kWaveHeaderSize) / 4, ""}
                                                             : measure(path);
    auto undecodable = [name, &report](const char* reason) {
        appendReport(report, kErrorCannotBeDecodedNothingWritten, name, reason);
        return false;
    };
    if (!found.decodable) return undecodable(found.reason.c_str());
    if (wavePath.size() + sizeof ".partial" > size_t(kMaxPath)) {
        appendReport(report, kErrorPathTooLongToWriteBeside, wavePath.c_str());
        return false;
    }
    uint64_t audio = found.frames * 4, needed = targetSize - kWaveHeaderSize;
    char grouped[kGroupedNumberSize], wanted[kGroupedNumberSize];
    formatGrouped(audio, grouped);
    formatGrouped(needed, wanted);
    if ((audio > needed ? audio - needed : needed - audio) > limitBytes) {
        appendReport(report, kErrorDecodedSizeBeyondLimit,
                     name, grouped, wanted);
        return false;
    }
    OpenTrack track;
    char error[kErrorSize] = "";
    if (!openTrack(path, &track, error)) return undecodable(error);
    char draft[kMaxPath];
    draftNameOf(wavePath.c_str(), draft);
    FileHandle file = systemCalls->createOrReplace(draft);
    if (file == kNoFile) {
        track.backend->close(track.state);
        reportError(report, kErrorCannotCreate, draft);
        return false;
    }
    bool written = writeAudio(&track, file, targetSize, found.frames, k, count, name, progress, error);
    uint32_t code = lastErrorCode();
    systemCalls->closeFile(file);
    track.backend->close(track.state);
    bool placed = written && systemCalls->renameReplacing(draft, wavePath.c_str());
    if (!placed) {
        code = written ? lastErrorCode() : code;
        systemCalls->removeFile(draft);
        if (error[0] != '\0') {
            appendReport(report, kErrorDecodingFailedBecause, name, wave, error);
        } else {
            setLastErrorCode(code);
            reportError(report, kErrorDecodingFailed, name, wave);
        }
        return false;
    }
    appendReport(report, kActionDecoded, name, wave, grouped,
                 wanted);
    if (track.skip > 0) {
        appendReport(report, kWarningNoGaplessInformation,
                     name);
    }
    return true;
}

bool decodesToWave(const char* folder, const char* name, const char* wave) {
    OpenTrack track;
    char error[kErrorSize] = "";
    if (!openTrack(std::string(folder) + name, &track, error)) return false;
    FileHandle file = systemCalls->openForReading((std::string(folder) + wave).c_str());
    uint64_t at = 0;
    bool same = file != kNoFile && systemCalls->seekFile(file, kWaveHeaderSize, SeekOrigin::kBegin, &at);
    uint64_t compared = 0;
    std::vector<uint8_t> held;
    bool whole = decodeAll(&track, error, [&](const int16_t* pcm, uint64_t frames) {
        uint32_t bytes = uint32_t(frames * 4), got = 0;
        held.resize(bytes);
        if (!same || !systemCalls->readFile(file, held.data(), bytes, &got)) return same = false;
        same = std::memcmp(held.data(), pcm, got) == 0;
        compared += got;
        // Past the WAV file's end there is nothing left to compare.
        return same && got == bytes;
    });
    track.backend->close(track.state);
    if (file != kNoFile) systemCalls->closeFile(file);
    return same && compared > 0 && (whole || error[0] == '\0');
}

