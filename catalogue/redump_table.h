#pragma once
#include <cstdint>

// redump's dumps of the discs of the title table: each disc's main data
// track as redump keeps it (its pregap sectors, then its data sectors, 2352
// bytes each), mapped to its row at build time by
// catalogue/generate_redump_table.py from catalogue/redump/ (CC BY-SA 4.0;
// see catalogue/redump/SOURCES.md). A row may have several discs (revisions,
// regions) or none.
struct RedumpDisc {
    uint16_t row;
    uint8_t track;           // the data track's number on the disc
    uint16_t pregapSectors;  // in the track's file before its data
    uint32_t nameOffset;     // into redumpNames: the disc's name as redump gives it
    uint32_t crc32;          // of the track's file
    uint32_t size;           // of the track's file, in bytes
    uint8_t sha1[20];        // of the track's file
};

extern const uint32_t redumpDiscCount;
extern const RedumpDisc redumpDiscs[];  // sorted by row
extern const char redumpNames[];

struct RedumpDiscs {
    const RedumpDisc* first;
    const RedumpDisc* last;  // one past the row's last disc

    const RedumpDisc* begin() const { return first; }
    const RedumpDisc* end() const { return last; }
};

// The discs mapped to row, in name order.
RedumpDiscs redumpDiscsOf(int row);

inline const char* redumpNameOf(const RedumpDisc& disc) { return redumpNames + disc.nameOffset; }
