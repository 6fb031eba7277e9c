#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/run_context.h"
#include "scan/set_listing.h"
#include "verify/redump_dumps.h"

// What the set's audio tracks came to against redump's dumps of the title.
enum class AudioVerdictKind {
    kNoAudio,     // the title has no audio track
    kMatches,     // every compared audio track matches one dump at one offset
    kNoMatch,     // dumps give the audio tracks' files, and some compared track does not match (tracks say which)
    kNoData,      // no dump gives files of every audio track that fit the disc
    kAllLossy,    // every audio track was decoded from a lossy file: none was compared
    kUnreadable,  // a WAV file could not be read (errorCode)
};

// What one audio track came to.
enum class AudioTrackKind {
    kMatches,      // matches the dump at the disc's offset
    kOtherOffset,  // does not match at the disc's offset; alone it would, at aloneOffset
    kNoMatch,      // matches at no offset searched (or, where no track matches, no dump at any)
    kNoData,       // the audio tracks have no redump data (noData says why)
    kLossy,        // decoded from a lossy file (source): never compared, for its audio cannot be a dump's
    kUnreadable,   // the audio could not be read
};

struct AudioTrackVerdict {
    uint32_t track;  // from 1
    AudioTrackKind kind;
    int32_t aloneOffset = 0;
    NoData noData{NoDataReason::kNoFile, 0};
    std::string source;
};

// An audio track whose WAV file was decoded from a lossy file beside it.
struct LossyTrack {
    uint32_t track;      // from 1
    std::string source;  // the compressed file's name
};

struct AudioVerdict {
    AudioVerdictKind kind;
    // The dump and the read offset at which the most compared tracks match
    // (where the set's audio stands against redump's, in samples); no name
    // where none matches anywhere.
    std::string name;
    int32_t offsetSamples;
    uint32_t errorCode;
    uint32_t failedTrack;  // kUnreadable: the track whose file could not be read, from 1
    std::vector<AudioTrackVerdict> tracks;  // every audio track's, in track order

    // Whether any audio track was decoded from a lossy file.
    bool anyLossy() const;
};

// The widest read offset searched, each way, in samples: drives differ by
// a few hundred, rips from old drives by up to a couple of thousand.
constexpr int32_t kLargestOffset = 3000;

// Compares the set's audio tracks (one file per track of the title of row,
// each at its size, WAV files of CD audio) but the lossy ones with each
// dump's audio track files, where the dump gives them all. The set's audio is
// laid out on the disc as its table of contents has it, the gaps between
// tracks silent; a dump's track file is then the bytes of the disc its
// layout gives it, at one read offset for the whole disc. Every offset
// within kLargestOffset samples is tried with a rolling CRC-32 of each track
// (one pass over the audio, once for every dump that places the file
// alike). The offset at which the most tracks' CRC-32s match (the nearest
// none among equals) is taken, and those tracks are confirmed by SHA-1 (a
// second pass): they match there. Each other track does not; where its
// CRC-32 alone matches at another offset, the nearest such that its SHA-1
// confirms is told.
AudioVerdict verifyAudioTracks(const RunContext& run, const SetListing& set, int row,
                               const std::vector<RedumpDump>& dumps, const std::vector<LossyTrack>& lossy);
