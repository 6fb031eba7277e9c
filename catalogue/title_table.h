#pragma once
#include <cstdint>

constexpr int kTitleCount = 501;
constexpr int kMaxTracks = 100;

struct TrackSpec {
    uint8_t isAudio;    // 1: WAV file of an audio track; 0: ISO file of a data track
    uint32_t byteSize;  // exact size of the track's file; 0 marks an empty slot
};

// The table holds no pointers: a title is an offset into one block of text,
// so the whole table is constant data that the loader maps as it is, with
// nothing to relocate at start.
// What devices' loaders and their users' reports say of a title beyond its
// tracks (catalogue/title_notes.tsv): bits of TitleRecord::notes.
enum TitleNote : uint8_t {
    kNeedsSystemCard1 = 1,       // boots with the CD-ROM System Card 1.0 only
    kNeedsGamesExpress = 2,      // boots with the Games Express CD Card
    kNeedsArcadeCard = 4,        // needs the Arcade Card
    kPocketReportedNoBoot = 8,   // reported not to boot on the Analogue Pocket's core
};

struct TitleRecord {
    uint32_t titleOffset;    // into titleText
    uint16_t leadInSectors;  // before track 1: 0 but for three discs (catalogue/lead_ins.tsv)
    uint8_t notes;           // TitleNote bits
    TrackSpec tracks[kMaxTracks];
};

// Built at compile time from catalogue/titles.tsv.
extern const TitleRecord titleTable[kTitleCount];
// Every title, Windows-1252, each ended by a NUL.
extern const char titleText[];

// The title of a row, Windows-1252.
inline const char* titleOf(int row) { return titleText + titleTable[row].titleOffset; }
