#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "work/set_verify.h"

// What verify found of a set in words, the same in both programs: each
// track's result and the verdict in a few words.

// One track's verdict, data or audio: each track is one of the two.
struct TrackResult {
    uint32_t track;
    const TrackVerdict* data;
    const AudioTrackVerdict* audio;
};

// Every track's verdict in track order.
std::vector<TrackResult> trackResults(const SetVerification& found);

// A track's result, as it follows "Track NN: "; fromDat: whether the
// checksums came from a DAT rather than the built-in data.
std::string trackResultWords(const TrackResult& result, const SetVerification& found, bool fromDat);

// A set's verdict in a few words: "every track matches redump", "no redump
// dump matches track 02; 1 of 2 tracks match redump".
std::string verdictDetail(const SetVerification& found);
