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

