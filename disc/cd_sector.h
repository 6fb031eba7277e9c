#pragma once
#include <cstdint>

constexpr uint32_t kRawSectorSize = 2352;
constexpr uint32_t kUserDataSize = 2048;
constexpr uint32_t kLeadInAddress = 150;  // absolute addresses count the 2-second lead-in

// The EDC of ECMA-130 (a 32-bit CRC, least significant bit first, of the
// polynomial x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1) over count bytes.
uint32_t cdEdc(const uint8_t* data, uint32_t count);

// A Mode 1 sector as ECMA-130 lays it out: sync, the address header in BCD
// (the absolute address of sector lba), mode 1, the 2048 bytes of user data,
// the EDC over all of that, 8 zero bytes, then the P and Q parity of the
// Reed-Solomon product code.
void makeMode1Sector(uint32_t lba, const uint8_t* userData, uint8_t* sector);
// count such sectors from lba on, of count blocks of user data one after another.
void makeMode1Sectors(uint32_t lba, const uint8_t* userData, uint32_t count, uint8_t* sectors);

// A Mode 0 sector: sync, the address header, mode 0, and 2336 zero bytes.
void makeMode0Sector(uint32_t lba, uint8_t* sector);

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
void makePregapSector(PregapForm form, uint32_t s, uint32_t count, uint32_t lba, uint8_t* sector);
