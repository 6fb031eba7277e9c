#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "disc/disc_layout.h"
#include "verify/redump_entry.h"

// One of redump's dumps of the disc of a title: its name, its track files
// as its entries give them, and the layout their sizes make.
struct RedumpDump {
    std::string name;
    std::vector<const RedumpEntry*> tracks;  // one a track of the title; null where the dump gives none
    DiscLayout layout;
    // Its data tracks' files lie on the disc as redump lays them out: only
    // then are they compared.
    bool dataKnown;
    // Every audio track's file is given, and together with the data tracks'
    // files they cover the disc: only then are the audio files compared.
    bool audioKnown;
};

// The dumps among entries that are of the disc of row, found before a byte of
// the set is read, each game of the entries once (a game a DAT lists twice
// counts once), by evidence:
//
// - by name first: a game named as one of the built-in data's discs (its
//   name, or its files' name, letter case aside) is of that disc's title
//   alone; a game of another title's name is never this one's, whatever
//   its sizes;
// - a game of no name the built-in data knows only by the whole disc: it
//   gives a file for every track, and they lie on the disc as redump lays
//   them out (the files one after another to the lead-out, each data track's
//   from its pregap, within kLongestPregap sectors, to its data's end or the
//   next file's start, the ISO's last sectors then in that file's pregap).
//   Sizes that fit a few tracks prove nothing.
//
// A game of the disc by name keeps what its files can say: its data tracks'
// where they lie so (a data track's file of a known size alone holds all its
// ISO's sectors, unless the entry gives its pregap, or the built-in data
// does of that very file, which may end the file before its ISO does), its
// audio files only where they cover the disc (a size of one sector, or of
// none, does not); the others are no checksums of this disc. A game that
// gives two files of one track, or a track the disc does not have, is of
// another disc.
std::vector<RedumpDump> dumpsOfDisc(int row, const std::vector<RedumpEntry>& entries);

// Why a track of the disc has no redump data to be compared with.
enum class NoDataReason {
    kNoDump,     // no dump of the entries is of the disc
    kNoFile,     // the disc's dumps give no file of the track
    kUnfitFile,  // they give files of it, but none lies on the disc as redump lays files out
};

struct NoData {
    NoDataReason reason;
    uint64_t size;  // kUnfitFile: the size of the first such file, in bytes
};

// Why track k (from 0) of the disc has no data among dumps, were it to have none.
NoData noDataOf(const std::vector<RedumpDump>& dumps, uint32_t k);
