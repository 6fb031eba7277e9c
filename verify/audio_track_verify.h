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
    kNoMatch,     // dumps give the audio tracks' files, and no offset makes them all match
    kNoData,      // no dump gives files of every audio track that fit the disc
    kAllLossy,    // every audio track was decoded from a lossy file: none was compared
    kUnreadable,  // a WAV file could not be read (errorCode)
};

// An audio track whose WAV file was decoded from a lossy file beside it:
// never compared, for its audio cannot be a dump's.
struct LossyTrack {
    uint32_t track;      // from 1
    std::string source;  // the compressed file's name
};

struct AudioVerdict {
    AudioVerdictKind kind;
    std::string name;        // the matching dump's disc
    int32_t offsetSamples;   // where the set's audio stands against redump's, in samples
    uint32_t errorCode;
    std::vector<LossyTrack> lossy;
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
// alike), and the offset at which every track's CRC-32 matches is confirmed
// by SHA-1 (a second pass).
AudioVerdict verifyAudioTracks(const RunContext& run, const SetListing& set, int row,
                               const std::vector<RedumpDump>& dumps, const std::vector<LossyTrack>& lossy);
