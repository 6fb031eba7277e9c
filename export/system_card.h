#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/system_cards.h"
#include "core/run_context.h"
#include "catalogue/device_layouts.h"

// A System Card a user hands an export, checked against the known cards,
// and where each device reads it from.

// The form a card's bytes are in. A US card's chip is wired with each byte's
// bits reversed: its dump (the original) is the reverse of what the
// processor runs, and emulators keep it turned back, its copyright text
// readable. A Japanese card has the one form.
enum class CardForm : uint8_t { kOnlyOne, kOriginalDump, kAsEmulatorsKeepIt };

enum class CardProblem : uint8_t {
    kNone,
    kCannotRead,  // errorCode
    kNotAFile,    // a folder, a pipe, anything but a regular file
    kSize,        // no card's size, with or without a copier's header
    kUnknown,     // no known card's bytes, in either form
};

struct CardReading {
    std::string path;
    CardProblem problem = CardProblem::kNone;
    uint32_t errorCode = 0;
    uint64_t size = 0;     // the file's
    uint32_t crc = 0;      // of the card's bytes as the file holds them
    bool headerLeftOut = false;
    const KnownCard* card = nullptr;
    CardForm form = CardForm::kOnlyOne;
    std::string bytes;  // the card's, a copier's header left out
};

// The card in the file at path: read whole, its copier's header (where it
// has one) left out, known by its CRC-32 or by that of its bits reversed (a
// US card's other form), its form told by the copyright text its last 26
// bytes hold, plain or reversed (MiSTer's pcecd.cpp reads it so).
CardReading readSystemCard(const SystemCalls& system, const std::string& path);

// Whether a device can be given the card under the folder its games are
// exported into, and why not: it reads its cards elsewhere, it reads no card
// of that kind, or it needs the card's other form.
enum class CardFit : uint8_t { kFits, kReadElsewhere, kNoNameForIt, kWrongForm };
CardFit cardFitFor(const DeviceLayout& device, const CardReading& reading);

// One game of an export, as far as its cards go: its row, and the folder its
// files are in (ending in the separator).
struct ExportedGame {
    int row;
    std::string folder;
};

// Where each card a device fits goes: the one every game boots with (the
// highest System Card given), a game's own where its title needs another
// (the System Card 1.0, the Games Express card) and the device reads one
// there, or nowhere.
enum class CardUse : uint8_t { kShared, kGame, kNotNeeded };
struct CardPlan {
    size_t card;  // into the cards planned
    CardUse use;
    int row;  // kGame: the game's
    std::string path;
};

// What a game needs beyond the shared card that it does not get.
enum class CardWant : uint8_t {
    kNotGiven,   // its card is not among those given
    kOneForAll,  // the device reads one card for every game
    kArcadeCard, // the Arcade Card's memory, which no file gives
};
struct GameWant {
    int row;
    CardWant want;
    CardKind kind;  // the card it needs (not for kArcadeCard)
};

struct CardPlanning {
    std::vector<CardPlan> plans;  // every card once at least
    std::vector<GameWant> wants;
};

// The plan for cards (each fitting the device) and the games of an export
// into gamesFolder (ending in the separator).
CardPlanning planSystemCards(const DeviceLayout& device, const std::string& gamesFolder,
                             const std::vector<CardReading>& cards, const std::vector<ExportedGame>& games);

// A card put at its path as every export file is (written beside it, flushed,
// renamed into place, and its folder flushed), unless the same bytes are
// there already; a file of other bytes there is replaced only where allowed.
enum class CardPlaced : uint8_t { kPlaced, kAlreadyThere, kOtherFileThere, kFailed };
struct CardPlacement {
    CardPlaced as;
    uint32_t errorCode;  // kFailed
};
CardPlacement placeSystemCard(const SystemCalls& system, const CardReading& card, const std::string& path,
                              bool replace);
