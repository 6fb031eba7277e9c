#pragma once
#include <cstdint>

// How a track's sectors are kept in an image's file, as a CUE sheet's TRACK
// line names it ("MODE1/2352") and CloneCD and CHD imply it.
enum class TrackMode : uint8_t {
    kAudio,        // AUDIO: 2352 bytes of samples a sector
    kCdg,          // CDG: audio with 96 bytes of subcode after each sector
    kMode1Cooked,  // MODE1/2048: the user data alone
    kMode1Raw,     // MODE1/2352: the whole sector
    kMode2Form1,   // MODE2/2048: the user data of form 1 sectors alone
    kMode2Form2,   // MODE2/2324: the user data of form 2 sectors alone
    kMode2Cooked,  // MODE2/2336: subheader and data, without sync and header
    kMode2Raw,     // MODE2/2352: the whole sector
    kCdi2336,      // CDI/2336
    kCdi2352,      // CDI/2352
};

struct TrackModeFacts {
    const char* word;      // as a sheet writes it
    uint32_t sectorSize;   // bytes a sector in the file
    uint32_t userOffset;   // where a sector's user data (2048 bytes) starts; audio: 0
    bool audio;
};

const TrackModeFacts& factsOf(TrackMode mode);

// The mode a sheet's word names, letter case aside; false for none.
bool trackModeNamed(const char* word, TrackMode* mode);

inline bool isAudioMode(TrackMode mode) { return factsOf(mode).audio; }
