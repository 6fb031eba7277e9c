#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/progress.h"
#include "scan/set_listing.h"
#include "verify/redump_entry.h"

// What the set's audio tracks came to against redump's dumps of the title.
enum class AudioVerdictKind {
    kNoAudio,     // the title has no audio track
    kMatches,     // every audio track matches one dump at one offset
    kNoMatch,     // dumps speak of the audio tracks, and no offset makes them all match
    kNoData,      // no dump has every audio track's checksums
    kLossy,       // an audio track was decoded from MP3 or Ogg Vorbis (its file is beside it)
    kUnreadable,  // a WAV file could not be read (errorCode)
};

struct AudioVerdict {
    AudioVerdictKind kind;
    std::string name;         // the matching dump's disc
    int32_t offsetSamples;    // where the set's audio stands against redump's, in samples
    std::string lossyTrack;   // with kLossy: the compressed file beside a WAV track
    uint32_t errorCode;
};

// The widest read offset searched, each way, in samples: drives differ by
// a few hundred, rips from old drives by up to a couple of thousand.
constexpr int32_t kLargestOffset = 3000;

// Compares the set's audio tracks (one file per track of the title of row,
// each at its size, WAV files of CD audio) with each dump's audio track
// files. The set's audio is laid out on the disc as its table of contents
// has it, the gaps between tracks silent; a dump's track file k is then the
// bytes from its track's start (its pregap's, for the first audio track
// after data) for the file's size, at one read offset for the whole disc.
// Every offset within kLargestOffset samples is tried with a rolling CRC-32
// of each track (one pass over the audio), and the offset at which every
// track's CRC-32 matches is confirmed by SHA-1 (a second pass).
AudioVerdict verifyAudioTracks(const SetListing& set, int row, const std::vector<RedumpEntry>& entries,
                               Progress* progress);
