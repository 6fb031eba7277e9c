#include "catalogue/system_cards.h"

const KnownCard kKnownCards[] = {
    {0x3F9F95A4, "CD-ROM System Card 1.0 (Japan)", CardKind::kSystemCard1, CardRegion::kJapan, kSystemCardSize},
    {0x52520BC6, "CD-ROM System Card 2.0 (Japan)", CardKind::kSystemCard2, CardRegion::kJapan, kSystemCardSize},
    {0x283B74E0, "CD-ROM System Card 2.1 (Japan)", CardKind::kSystemCard2, CardRegion::kJapan, kSystemCardSize},
    {0x6D9A73EF, "Super CD-ROM System Card 3.0 (Japan)", CardKind::kSuperSystemCard3, CardRegion::kJapan,
     kSystemCardSize},
    {0xFF2A5EC3, "TurboGrafx CD System Card 2.0 (USA)", CardKind::kSystemCard2, CardRegion::kUsa, kSystemCardSize},
    {0x2B5B75FE, "TurboGrafx CD Super System Card 3.0 (USA)", CardKind::kSuperSystemCard3, CardRegion::kUsa,
     kSystemCardSize},
    {0x51A12D90, "Games Express CD Card, blue (Japan)", CardKind::kGamesExpress, CardRegion::kJapan,
     kGamesExpressSize},
    {0x16AAF05A, "Games Express CD Card, green (Japan)", CardKind::kGamesExpress, CardRegion::kJapan,
     kGamesExpressSize},
};

const uint32_t kKnownCardCount = sizeof kKnownCards / sizeof kKnownCards[0];

const KnownCard* knownCardOf(uint32_t crc) {
    for (const KnownCard& card : kKnownCards) {
        if (card.crc == crc) return &card;
    }
    return nullptr;
}
