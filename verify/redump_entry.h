#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "disc/disc_layout.h"

// One track file of one of redump's dumps: what the built-in table or a DAT
// file says of it.
struct RedumpEntry {
    std::string name;  // the disc's name
    std::string file;  // the track file's name
    uint32_t game;     // which game of its DAT (or disc of the built-in table) lists it, from 0
    uint32_t track;    // the track's number on the disc, from 1
    uint64_t size;     // of the track's file, in bytes
    uint32_t crc32;
    uint8_t sha1[20];
    // The sectors the file holds before its track's INDEX 01, and, of a data
    // track's file, those the dump's files of its other data tracks after
    // audio hold: the built-in data gives them (its files may end before their
    // ISO's last sectors, and its dumps' pregaps differ), a DAT only sizes.
    uint32_t pregap = kUnknownPregap;
    uint32_t laterPregap = kUnknownPregap;
};

// The built-in entries of the discs mapped to row: each disc's data track,
// then its audio tracks where the built-in table has them.
std::vector<RedumpEntry> builtInRedumpEntries(int row);

// The built-in entries of every mapped disc, row by row: the built-in
// data as a DAT, each disc a game of its own (an edition listed under
// several rows once).
std::vector<RedumpEntry> allBuiltInRedumpEntries();
