#pragma once
#include <cstdint>
#include <string>
#include <vector>

// redump's dumps of the discs of the title table: each disc's main data
// track as redump keeps it (its pregap sectors, then its data sectors, 2352
// bytes each), and, where redump's list of every track has the disc, its
// audio tracks (GPL-3.0), on the row catalogue/redump_discs.tsv gives it
// (converted at build time by catalogue/generate_redump_table.py, with the
// checksums of catalogue/redump/: CC BY-SA 4.0, see SOURCES.md). A row may
// have several discs (revisions, regions) or none; an edition that several
// rows fit alike is listed under each of them, its data track alone.

// An audio track's file as redump keeps it: offset-corrected samples, the
// 2-second pregap of an audio track after data included.
struct RedumpAudioTrack {
    uint8_t track;    // the track's number on the disc
    uint16_t pregap;  // the sectors the file holds before the track's INDEX 01
    uint32_t size;    // of the track's file, in bytes
    uint32_t crc32;
    uint8_t sha1[20];
};

struct RedumpDisc {
    uint16_t row;
    uint8_t track;           // the data track's number on the disc
    uint16_t pregapSectors;  // in the track's file before its data
    // Before each other data track after audio, in its file: redump's sheet
    // of a disc of two data tracks gives the second a pregap of its own.
    uint16_t laterPregap;
    uint32_t nameOffset;     // into redumpNames: the disc's name as redump gives it
    // Into redumpNames: what redump's files of the disc are named after, the
    // part before " (Track N).bin" (some carry "(Unl)" or "(RE)", which the
    // disc's name lacks).
    uint32_t fileNameOffset;
    bool catalogLine;        // redump's sheet begins with "CATALOG 0000000000000"
    // False for a demo or sample disc that only redump's list of every track
    // of 2020 has: its data track's checksums are the list's, and redump's
    // DAT has no entry of it.
    bool inDat;
    bool edition;            // it fits several rows alike and is listed under each
    uint32_t crc32;          // of the track's file
    uint32_t size;           // of the track's file, in bytes
    uint8_t sha1[20];        // of the track's file
    uint32_t firstAudio;     // into redumpAudioTracks: the disc's audio tracks, in track order
    uint16_t audioCount;     // 0 where the list of every track lacks the disc
};

// A sheet of redump's list of every track, for a mapped disc: the disc's own,
// or one of its data track under the name redump gave it then. Kept to prove
// that the layout and the sheet an export writes are redump's: reproduced
// says whether the generator, reading the same facts on its own, wrote a
// sheet of that SHA-1.
struct RedumpSheet {
    uint16_t disc;           // into redumpDiscs
    uint32_t fileNameOffset;  // into redumpNames, as RedumpDisc's
    bool catalogLine;
    bool reproduced;
    uint8_t sha1[20];
};

extern const uint32_t redumpDiscCount;
extern const RedumpDisc redumpDiscs[];  // sorted by row
extern const char redumpNames[];
extern const RedumpAudioTrack redumpAudioTracks[];
extern const uint32_t redumpSheetCount;
extern const RedumpSheet redumpSheets[];

struct RedumpDiscs {
    const RedumpDisc* first;
    const RedumpDisc* last;  // one past the row's last disc

    const RedumpDisc* begin() const { return first; }
    const RedumpDisc* end() const { return last; }
};

// The discs mapped to row, in name order, then the editions that fit it
// among others.
RedumpDiscs redumpDiscsOf(int row);

inline const char* redumpNameOf(const RedumpDisc& disc) { return redumpNames + disc.nameOffset; }
inline const char* redumpFileNameOf(const RedumpDisc& disc) { return redumpNames + disc.fileNameOffset; }

// Whether the table holds the checksums of every track of the disc: its
// data track's always, its audio tracks' only where redump's list of every
// track has the disc (a disc of data tracks alone has every one).
bool holdsEveryTrack(const RedumpDisc& disc);

// The mapped disc of that name; null for none.
const RedumpDisc* redumpDiscNamed(const std::string& name);

// The rows a disc is listed under: its one row, or each that an edition fits.
std::vector<int> redumpRowsOf(const RedumpDisc& disc);

// The mapped disc whose data track's file this is (its SHA-1 and size); null
// for none.
const RedumpDisc* redumpDiscWithDataFile(const uint8_t sha1[20], uint64_t size);
