#pragma once
#include <string>
#include <vector>

#include "verify/redump_entry.h"

// A DAT as it gives its games, kept whole so that a fix DAT can hand a ROM
// manager each game exactly as its source has it: every rom (the sheet
// too), every hash and size, every other element, and the header.

// A key and its text: an attribute of an element, entities replaced.
struct DatField {
    std::string key;
    std::string value;
};

// One element of a game or of the header, in the DAT's order: a rom (its
// fields name, size, crc, md5, sha1, ...), a description, a category... In
// clrmamepro's form a "key value" pair is an element of text, a "rom ( ...
// )" group an element of fields.
struct DatElement {
    std::string tag;
    std::vector<DatField> fields;
    std::string text;
};

struct DatGame {
    std::vector<DatField> fields;  // its own attributes: name, and cloneof, id ... where given
    std::vector<DatElement> elements;

    // The game's name, as its entries carry it.
    const std::string& name() const;
};

struct DatFile {
    std::vector<DatElement> header;  // name, description, version, author ...
    std::vector<DatGame> games;      // every game, in the DAT's order; an entry's game indexes them
};

// The entries as a DAT of their own: a game for each game of theirs, named
// after its disc, with a rom for each track file (name, size, crc, sha1):
// the built-in data, which has no DAT of its own, so given.
DatFile datFileOf(const std::vector<RedumpEntry>& entries);
