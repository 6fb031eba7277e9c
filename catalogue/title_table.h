#pragma once
#include <cstdint>

constexpr int kTitleCount = 501;
constexpr int kMaxTracks = 100;

struct TrackSpec {
    uint8_t isAudio;    // 1: WAV file of an audio track; 0: ISO file of a data track
    uint32_t byteSize;  // exact size of the track's file; 0 marks an empty slot
};

struct TitleRecord {
    const char* title;  // Windows-1252
    TrackSpec tracks[kMaxTracks];
};

// Built at compile time from catalogue/titles.tsv.
extern const TitleRecord titleTable[kTitleCount];
