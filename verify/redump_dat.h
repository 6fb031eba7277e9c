#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "verify/redump_entry.h"

// The track files a clrmamepro DAT lists (game ( name "..." rom ( name
// "... (Track NN).bin" size N crc X md5 X sha1 X ) ... )), in its order.
// A game's tracks are its roms whose names end in ".bin"; a rom named
// without "(Track N)" is track 1 of a disc of one track.
struct DatReading {
    std::vector<RedumpEntry> entries;
    uint32_t errorLine;  // 0 when the whole text was read
    std::string error;   // what is wrong at errorLine
};

DatReading readRedumpDat(const std::string& text);
