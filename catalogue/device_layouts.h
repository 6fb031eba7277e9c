#pragma once
#include <cstdint>

#include "catalogue/system_cards.h"
#include "catalogue/title_table.h"

// What the loaders of the devices collectors play these discs on take, as
// each loader's own code reads a disc (docs/devices.md names the code). A
// device is a row of kDeviceLayouts: adding one is adding a row.

enum class ImageFormat { kBinCue, kChd };

// How many BIN files a BIN/CUE export writes: one a track (redump's), or one
// for the whole disc, its sheet giving each track's place in it.
enum class BinFiles { kOnePerTrack, kOneForTheDisc };

// How an audio track's file is written: its raw sectors (a BIN file), or the
// same sectors behind the canonical 44-byte header of CD audio (a WAV file).
enum class AudioFiles { kBinary, kWave };

// The form of a US System Card a device reads. The card's chip hands the
// console its bytes with the bits of each reversed, so a dump of a US card
// is the reverse of the bytes the console's processor runs, and emulators
// keep the card with its bits turned back (its copyright text readable).
enum class UsCardForm { kEither, kOriginalDump, kAsEmulatorsKeepIt };

struct DeviceLayout {
    const char* name;  // as --for takes it
    ImageFormat format;
    BinFiles files;
    AudioFiles audio;
    // The loader's limits on a sheet, 0 where it has none: the characters of
    // a line it reads whole, the bytes of the whole sheet, those of a file's
    // name in a FILE line. A disc whose sheet of its own form breaks one is
    // written as one BIN for the disc where that keeps within them.
    uint32_t longestLine;
    uint32_t largestSheet;
    uint32_t longestFileName;
    bool folderOfItsOwn;  // each game in a folder named after it
    // The sheet of a disc redump has dumped begins as redump's does (with
    // its catalog line, where it has one), so that it is redump's byte for byte.
    bool redumpsSheet;
    // The loader takes a disc's region from its path: a US game's files
    // carry "(USA)" in their name, and no other game's path may.
    bool regionInPath;
    // Where the device reads a System Card: the name it reads a card under
    // (null for a card it reads under none), in the folder cardFolder names
    // under the games' folder ("" for that folder itself), and where
    // cardPerGame, in one game's own folder for that game. Null: it reads
    // its cards from its own settings or its front end's folder, which an
    // export does not know.
    const char* (*cardName)(const KnownCard& card);
    const char* cardFolder;
    bool cardPerGame;
    UsCardForm usCard;
    // The TitleNote bit of the titles its users report not to boot on it.
    uint8_t reportedNoBoot;
};

extern const DeviceLayout kDeviceLayouts[];
extern const uint32_t kDeviceLayoutCount;

// The layout --for name asks for; null for no such device.
const DeviceLayout* deviceLayoutNamed(const char* name);
