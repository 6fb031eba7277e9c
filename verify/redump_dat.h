#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "verify/redump_entry.h"

// The track files a redump DAT lists, in its order: Logiqx XML (<game
// name="..."><rom name="... (Track 2).bin" size=".." crc=".." sha1=".."/>),
// as redump gives it, when the text starts with '<', else clrmamepro's text
// form (game ( name "..." rom ( name "..." size N crc X md5 X sha1 X ) )).
// A game's tracks are its roms whose names end in ".bin"; a rom named
// without "(Track N)" is track 1 of a disc of one track.
struct DatReading {
    std::vector<RedumpEntry> entries;
    uint32_t errorLine;  // 0 when the whole text was read
    std::string error;   // what is wrong at errorLine
};

DatReading readRedumpDat(const std::string& text);
