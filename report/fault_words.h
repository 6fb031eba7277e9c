#pragma once
#include <string>

#include "core/events.h"
#include "verify/redump_dat.h"

// Why a compressed track does not decode, as both programs say it: "it ends
// after 1,000 of the 2,000 samples its tag counts (a cut file)".
std::string decodeFaultWords(const DecodeFault& fault);

// What is wrong in a DAT at its line, without the line: "the size 9 is no
// size of a track file"; for a DAT that is no text to read (line 0), what it
// is instead: "gzip-compressed: unpack it first", "in UTF-16: save it as
// UTF-8 first". The DAT's own words in it are shown with escapes for what
// is no printable UTF-8.
std::string datErrorWords(const DatError& error);
