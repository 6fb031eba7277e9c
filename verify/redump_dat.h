#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "verify/dat_file.h"
#include "verify/redump_entry.h"

// The track files a redump DAT lists, in its order: Logiqx XML (<game
// name="..."><rom name="... (Track 2).bin" size=".." crc=".." sha1=".."/>),
// as redump gives it, when the text starts with '<', else clrmamepro's text
// form (game ( name "..." rom ( name "..." size N crc X md5 X sha1 X ) )).
// A game's tracks are its roms whose names end in ".bin"; a rom named
// without "(Track N)" is track 1 of a disc of one track. The DAT itself may
// be kept whole besides (DatFile). A DAT that is compressed, or in an encoding
// other than UTF-8 (UTF-16, or a declared one with letters beyond ASCII), is
// refused as such before a line of it is read.
// What is wrong where a DAT cannot be read on; value and element are the
// text's own words the kind speaks of.
enum class DatErrorKind {
    kNone,
    kQuotedTextOpen,         // a quoted text does not end on its line
    kQuoteInQuotedText,
    kNoTrackSize,            // value: the size
    kCrcNotHex,              // value: the crc
    kSha1NotHex,             // value: the sha1
    kRomNotWhole,            // a rom lacks its name, size, crc or sha1
    kRomFieldWithoutValue,   // value: the field's key
    kRomNotClosed,
    kGameWithoutName,
    kGroupInGame,            // value: the group's key
    kGameNotClosed,
    kGroupInHeader,
    kHeaderNotClosed,
    kNotAGame,               // value: the word found where a game should start
    kNoClrmameproGame,
    kDeclarationNotClosed,
    kCommentNotClosed,
    kDocumentTypeNotClosed,
    kClosingNoGame,
    kGameInGame,
    kRomOutsideGame,
    kNoXmlGame,
    kNoElement,              // a '<' starts no element
    kElementNotClosed,       // element
    kAttributeWithoutValue,  // element
    kAttributeNotQuoted,     // value: the attribute, element
    kUnknownEntity,          // value: the attribute, element
    kUnknownEntityInText,    // element
    kCdataNotClosed,
    kCompressed,             // value: the compression's name ("gzip")
    kOtherEncoding,          // value: the encoding's name ("UTF-16")
};

struct DatError {
    DatErrorKind kind = DatErrorKind::kNone;
    uint32_t line = 0;  // 0 when the whole text was read
    std::string value, element;
};

struct DatReading {
    std::vector<RedumpEntry> entries;  // each entry's game indexes dat.games
    DatFile dat;
    DatError error;
};

// What of a DAT a reading keeps besides its entries: each game's name alone,
// or the DAT whole (a fix DAT is made of it; a DAT of every disc holds some
// 14,000 roms, which a verify does not need twice).
enum class DatKept { kNames, kWhole };

DatReading readRedumpDat(const std::string& text, DatKept kept = DatKept::kNames);
