#pragma once
#include <cstdint>

constexpr uint32_t kRawSectorSize = 2352;
constexpr uint32_t kUserDataSize = 2048;
constexpr uint32_t kLeadInAddress = 150;  // absolute addresses count the 2-second lead-in
constexpr uint32_t kSectorsPerSecond = 75;

// A position or a length in sectors as minutes, seconds and frames (75 a
// second), as sector headers and CUE sheets give it.
struct Msf {
    uint32_t minute, second, frame;
};
constexpr Msf msfOf(uint32_t sectors) {
    return Msf{sectors / (60 * kSectorsPerSecond), sectors / kSectorsPerSecond % 60, sectors % kSectorsPerSecond};
}

// The EDC of ECMA-130 (a 32-bit CRC, least significant bit first, of the
// polynomial x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1) over count bytes.
uint32_t cdEdc(const uint8_t* data, uint32_t count);

// A data sector's header (ECMA-130, 14.2): its absolute address in BCD
// (the lead-in's 150 sectors counted), then its mode.
struct SectorHeader {
    uint8_t minute;
    uint8_t second;
    uint8_t frame;
    uint8_t mode;
};

// A Mode 1 sector as ECMA-130 lays it out, every field in its place.
struct Mode1Sector {
    uint8_t sync[12];
    SectorHeader header;
    uint8_t userData[kUserDataSize];
    uint8_t edc[4];           // over sync, header and user data, least significant byte first
    uint8_t intermediate[8];  // zeros
    uint8_t parityP[172];     // the P parity of the Reed-Solomon product code
    uint8_t parityQ[104];     // then its Q parity
};

// A Mode 0 sector: sync, header, and nothing but zeros.
struct Mode0Sector {
    uint8_t sync[12];
    SectorHeader header;
    uint8_t zeros[2336];
};

// One sector of 2352 bytes as a BIN file holds it: a Mode 1 or a Mode 0
// sector, or two channels of audio.
union Sector {
    uint8_t bytes[kRawSectorSize];
    Mode1Sector mode1;
    Mode0Sector mode0;
};
static_assert(sizeof(Mode1Sector) == kRawSectorSize && sizeof(Mode0Sector) == kRawSectorSize &&
                  sizeof(Sector) == kRawSectorSize,
              "a sector's fields fill its 2352 bytes exactly");

// The Mode 1 sector of sector lba (from the disc's first track) with the
// user data, its EDC and its parity.
void makeMode1Sector(uint32_t lba, const uint8_t* userData, Mode1Sector* sector);
// count such sectors from lba on, of count blocks of user data one after another.
void makeMode1Sectors(uint32_t lba, const uint8_t* userData, uint32_t count, Sector* sectors);

void makeMode0Sector(uint32_t lba, Mode0Sector* sector);

// How the sectors of a data track's pregap are written in a dump: redump's
// files do not say, and discs and drives differ.
enum class PregapForm {
    kMode1,             // Mode 1 sectors with zero user data, each at its address
    kSilenceThenMode1,  // all but the last 150 as audio silence, those 150 as kMode1
    kMode0,             // Mode 0 sectors: sync, address, mode 0, zeros
};

// The Mode 1 sectors that end a kSilenceThenMode1 pregap; up to that length
// the two Mode 1 forms are one.
constexpr uint32_t kMode1PregapEnd = 150;

// Sector s (from 0) of a data track's pregap of count sectors, which lies at
// lba, as form writes it.
void makePregapSector(PregapForm form, uint32_t s, uint32_t count, uint32_t lba, Sector* sector);
