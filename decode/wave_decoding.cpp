#include "decode/wave_decoding.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/limits.h"
#include "decode/audio_backend.h"
#include "repair/draft_name.h"
#include "repair/wave_header.h"
#include "scan/track_kind.h"

namespace {

// The usual encoder delay of LAME (576 frames) and the decoder's own (529):
// where an MP3 does not say, its audio starts this late.
constexpr uint64_t kAssumedMp3Delay = 576 + 529;
// Large sequential writes, from one block of 64 Ki frames.
constexpr uint32_t kBlockFrames = 64 * 1024;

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

bool openTrack(const SystemCalls& system, const std::string& path, OpenTrack* track, DecodeFault* fault) {
    track->backend = backendFor(path.c_str());
    bool gaplessKnown = true;
    if (track->backend == nullptr) {
        fault->kind = DecodeFaultKind::kKindUnknown;
        return false;
    }
    if (!track->backend->open(system, path.c_str(), &track->state, &gaplessKnown, fault)) return false;
    track->skip = gaplessKnown ? 0 : kAssumedMp3Delay;
    return true;
}

// What a measure of a track found: its frames after the alignment and how
// they were found, or why it cannot be decoded. It is measured for the
// listing it belongs to and travels in it (as the track's size), never kept
// for a later one: a file may change between two scans of one run.
struct Measure {
    TrackLength length;
    uint64_t frames;
    DecodeFault fault;
};

// Hands the track's aligned frames to take, a block at a time; false on the
// first decoding error (error says which) or when take refuses.
template <typename Take>
bool decodeAll(OpenTrack* track, DecodeFault* fault, Take take) {
    std::vector<int16_t> block(kBlockFrames * 2);
    int16_t* pcm = block.data();
    uint64_t skip = track->skip;
    for (;;) {
        int64_t got = track->backend->read(track->state, pcm, kBlockFrames, fault);
        if (got < 0) return false;
        if (got == 0) return true;
        uint64_t from = skip < uint64_t(got) ? skip : uint64_t(got);
        skip -= from;
        if (!take(pcm + from * 2, uint64_t(got) - from)) return false;
    }
}

// A track's length: from its own count where the backend has an exact one
// (an MP3's LAME/Xing tag), otherwise by decoding it whole.
Measure measure(const SystemCalls& system, const std::string& path) {
    Measure result{TrackLength::kUndecodable, 0, {}};
    OpenTrack track;
    DecodeFault& fault = result.fault;
    bool opened = openTrack(system, path, &track, &fault);
    if (opened && track.skip == 0 && track.backend->exactLength != nullptr) {
        if (track.backend->exactLength(track.state, &result.frames)) {
            track.backend->close(track.state);
            result.length = TrackLength::kCounted;
            return result;
        }
        // The look at the count moved the decoder: the decode starts afresh.
        track.backend->close(track.state);
        opened = openTrack(system, path, &track, &fault);
    }
    if (opened) {
        bool whole = decodeAll(&track, &fault, [&](const int16_t*, uint64_t frames) {
            result.frames += frames;
            return true;
        });
        if (whole) result.length = TrackLength::kDecoded;
        track.backend->close(track.state);
    }
    return result;
}

// Writes the header and exactly targetSize - 44 bytes of audio into the
// draft: the decoded frames, then silence. The whole track is decoded, and
// must come to the frames measured before; fault says why not, where the
// decoder is why.
Attempt writeAudio(const RunContext& run, OpenTrack* track, FileHandle draft, uint32_t targetSize,
                   uint64_t measuredFrames, const DecodeStep& step, const char* name, DecodeFault* fault) {
    const SystemCalls& system = run.system;
    uint8_t header[kWaveHeaderSize];
    canonicalWaveHeader(targetSize - kWaveHeaderSize, header);
    uint32_t moved = 0;
    Attempt written = Attempt::moved(system.writeFile(draft, header, sizeof header, &moved), &moved, sizeof header);
    if (!written) return written;
    uint64_t wanted = targetSize - kWaveHeaderSize, audio = 0, frames = 0;
    auto tell = [&](uint64_t done) {
        run.advance(ProgressStep{Work::kDecoding, step.track, step.tracks, name, done, wanted});
    };
    bool decoded = decodeAll(track, fault, [&](const int16_t* pcm, uint64_t got) {
        frames += got;
        uint64_t bytes = got * 4 < wanted - audio ? got * 4 : wanted - audio;
        if (bytes == 0) return true;
        written = Attempt::moved(system.writeFile(draft, pcm, uint32_t(bytes), &moved), &moved, bytes);
        if (!written) return false;
        audio += bytes;
        tell(audio);
        return true;
    });
    if (!decoded) return written ? Attempt{false, 0} : written;
    if (frames != measuredFrames) {
        fault->kind = DecodeFaultKind::kChangedMeanwhile;
        return Attempt{false, 0};
    }
    static const uint8_t silence[4096] = {};
    uint64_t padded = 0;
    if (audio != wanted) {
        written = Attempt::moved(system.writeRepeatedAt(draft, kWaveHeaderSize + audio, silence, sizeof silence,
                                                        wanted - audio, &padded),
                                 &padded, wanted - audio);
    }
    tell(wanted);
    return written ? Attempt::of(system.flushFile(draft)) : written;
}

}  // namespace

void shortStreamFault(uint64_t delivered, uint64_t promised, SampleCounter counter, bool cut, DecodeFault* fault) {
    fault->kind = DecodeFaultKind::kEndsShort;
    fault->delivered = delivered;
    fault->promised = promised;
    fault->counter = counter;
    fault->cut = cut;
}

void libraryFault(const LibraryProblem& problem, DecodeFault* fault) {
    fault->kind = problem.missing ? DecodeFaultKind::kLibraryMissing : DecodeFaultKind::kLibraryIncomplete;
    std::snprintf(fault->detail, sizeof fault->detail, "%s", problem.library);
    std::snprintf(fault->package, sizeof fault->package, "%s", problem.package);
}

void faultWithWords(DecodeFaultKind kind, const char* words, DecodeFault* fault) {
    fault->kind = kind;
    std::snprintf(fault->detail, sizeof fault->detail, "%s", words != nullptr ? words : "");
}

TrackLength compressedWaveSize(const RunContext& run, const char* folder, const char* name, uint64_t* size,
                               DecodeFault* fault) {
    Measure found = measure(run.system, std::string(folder) + name);
    if (found.length == TrackLength::kUndecodable) {
        *fault = found.fault;
    } else {
        *size = kWaveHeaderSize + found.frames * 4;
    }
    return found.length;
}

bool decodeIntoWave(const RunContext& run, const char* folder, const char* name, const char* wave,
                    uint32_t targetSize, const DecodeStep& step) {
    const SystemCalls& system = run.system;
    std::string path = std::string(folder) + name, wavePath = std::string(folder) + wave;
    // The listing's size is what the track decoded to when it was listed; a
    // track it found undecodable is tried again, to say why.
    Measure found = step.listed != TrackLength::kUndecodable
                        ? Measure{step.listed, (step.listedSize - kWaveHeaderSize) / 4, {}}
                        : measure(system, path);
    auto undecodable = [name, &run](const DecodeFault& fault) {
        run.tell(event::CannotBeDecodedNothingWritten{name, fault});
        return false;
    };
    if (found.length == TrackLength::kUndecodable) return undecodable(found.fault);
    if (wavePath.size() + sizeof ".partial" > size_t(kMaxPath)) {
        run.tell(event::PathTooLongToWriteBeside{wavePath});
        return false;
    }
    uint64_t audio = found.frames * 4, needed = targetSize - kWaveHeaderSize;
    if ((audio > needed ? audio - needed : needed - audio) > step.limitBytes) {
        run.tell(event::DecodedSizeBeyondLimit{.file = name, .audioBytes = audio, .trackBytes = needed});
        return false;
    }
    OpenTrack track;
    DecodeFault fault;
    if (!openTrack(system, path, &track, &fault)) return undecodable(fault);
    char draft[kMaxPath];
    draftNameOf(wavePath.c_str(), draft);
    FileHandle file = kNoFile;
    SystemResult created = system.createOrReplace(draft, &file);
    if (!created) {
        track.backend->close(track.state);
        run.tell(event::CannotCreate{draft, created.code});
        return false;
    }
    Attempt written = writeAudio(run, &track, file, targetSize, found.frames, step, name, &fault);
    system.closeFile(file);
    track.backend->close(track.state);
    if (written) written = Attempt::of(system.renameReplacing(draft, wavePath.c_str()));
    if (!written) {
        (void)system.removeFile(draft);
        if (fault.kind != DecodeFaultKind::kNone) {
            run.tell(event::DecodingFailedBecause{.file = name, .wave = wave, .fault = fault});
        } else {
            run.tell(event::DecodingFailed{.file = name, .wave = wave, .errorCode = written.errorCode});
        }
        return false;
    }
    run.tell(event::Decoded{.file = name, .wave = wave, .audioBytes = audio, .trackBytes = needed});
    if (track.skip > 0) run.tell(event::NoGaplessInformation{name});
    return true;
}

bool decodesToWave(const SystemCalls& system, const char* folder, const char* name, const char* wave) {
    OpenTrack track;
    DecodeFault fault;
    if (!openTrack(system, std::string(folder) + name, &track, &fault)) return false;
    FileHandle file = kNoFile;
    uint64_t at = 0;
    bool same = system.openForReading((std::string(folder) + wave).c_str(), &file) &&
                system.seekFile(file, kWaveHeaderSize, SeekOrigin::kBegin, &at);
    uint64_t compared = 0;
    std::vector<uint8_t> held;
    bool whole = decodeAll(&track, &fault, [&](const int16_t* pcm, uint64_t frames) {
        uint32_t bytes = uint32_t(frames * 4), got = 0;
        held.resize(bytes);
        if (!same || !system.readFile(file, held.data(), bytes, &got)) return same = false;
        same = std::memcmp(held.data(), pcm, got) == 0;
        compared += got;
        // Past the WAV file's end there is nothing left to compare.
        return same && got == bytes;
    });
    track.backend->close(track.state);
    if (file != kNoFile) system.closeFile(file);
    return same && compared > 0 && (whole || fault.kind == DecodeFaultKind::kNone);
}
