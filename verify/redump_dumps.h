#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "disc/disc_layout.h"
#include "verify/redump_entry.h"

// One of redump's dumps that can be of the disc of a title: its name, its
// track files as its entries give them, and the layout their sizes make.
struct RedumpDump {
    std::string name;
    std::vector<const RedumpEntry*> tracks;  // one a track of the title; null where the dump gives none
    DiscLayout layout;
    // Every audio track's file is given, and together with the data tracks'
    // files they cover the disc: only then are the audio files compared.
    bool audioKnown;
};

// The dumps among entries that fit the disc of row, found from their sizes
// alone before a byte of the set is read: each game of the entries (a game a
// DAT lists twice counts once) whose files lie on the disc as redump lays
// them out: a data track's file holds its pregap (at most kLongestPregap
// sectors where its size alone tells) and the track's data, all of it or,
// where the audio files given, the entry's pregap or the built-in data's of
// that very file place it so, all but its last sectors (which then open the
// next file), and the audio tracks' files, where the game gives them, fill
// the rest to the lead-out. A game whose audio files do not (a size of one
// sector, or of none) keeps its data tracks; its audio files are no
// checksums of this disc. A game that gives two files of one track, or a
// track the disc does not have, is of another disc.
std::vector<RedumpDump> dumpsOfDisc(int row, const std::vector<RedumpEntry>& entries);
