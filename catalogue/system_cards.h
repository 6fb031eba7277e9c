#pragma once
#include <cstdint>

// The System Cards a PC Engine CD boots with, as the loaders know them: by
// the CRC-32 of the card's bytes, a copier's 512-byte header left out
// (Geargrafx's src/game_db.h; docs/devices.md). No card is shipped: these are
// the facts a card a user has is checked against.

enum class CardKind : uint8_t {
    kSystemCard1,       // CD-ROM System 1.0: the discs of the first years only
    kSystemCard2,       // CD-ROM System 2.0, 2.1, the US System Card 2.0
    kSuperSystemCard3,  // Super CD-ROM System 3.0: every CD-ROM and Super CD-ROM disc
    kGamesExpress,      // Games Express CD Card: Games Express's own discs only
};

enum class CardRegion : uint8_t { kJapan, kUsa };

struct KnownCard {
    uint32_t crc;
    const char* name;
    CardKind kind;
    CardRegion region;
    uint32_t size;  // of its bytes, the header left out
};

constexpr uint32_t kSystemCardSize = 262144;
constexpr uint32_t kGamesExpressSize = 32768;
// A copier's header some dumps begin with.
constexpr uint32_t kCardHeaderSize = 512;

extern const KnownCard kKnownCards[];
extern const uint32_t kKnownCardCount;

// The card whose bytes have crc; null for none.
const KnownCard* knownCardOf(uint32_t crc);
