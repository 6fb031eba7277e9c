#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "verify/dat_file.h"

// A Logiqx DAT, the XML ROM managers exchange, of some games of dat: its
// header, then each game whole as dat gives it (its attributes, every
// element in its order: every rom with every field, the sheet's too).
struct LogiqxText {
    std::string text;
    // Each of dat's texts (a name, a description, a key) that held what XML
    // cannot hold, as dat gives it: a control character other than a tab or
    // a line break, a byte that is no part of a UTF-8 character, U+FFFE or
    // U+FFFF. Each such character or byte is written as U+FFFD, and a key's
    // letters that no XML name may hold as '_'.
    std::vector<std::string> replaced;
};

// games indexes dat.games, in the order they are written. A comment after
// the declaration says what the DAT is (about, which must not hold "--").
LogiqxText logiqxText(const DatFile& dat, const std::vector<uint32_t>& games, const std::string& about);
