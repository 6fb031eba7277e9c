// The sector maker against a second reading of ECMA-130: the EDC's check
// value and a bit-by-bit CRC, and a Mode 1 sector's fixed parts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "disc/cd_sector.h"

namespace {

// The EDC one bit at a time, as ECMA-130 section 14.3 defines it.
uint32_t bitwiseEdc(const uint8_t* data, size_t count) {
    uint32_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xD8018001u : 0);
    }
    return crc;
}

}  // namespace

TEST(CdSector, TheEdcHasItsCheckValueAndAgreesBitForBit) {
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(cdEdc(check, sizeof check), 0x6EC2EDC4u);
    // Lengths around the folding steps' edges, of bytes that are not simple.
    std::vector<uint8_t> bytes(2064 + 64);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + i / 7);
    for (uint32_t count : {0u, 1u, 15u, 16u, 17u, 63u, 64u, 65u, 2063u, 2064u, 2128u}) {
        EXPECT_EQ(cdEdc(bytes.data(), count), bitwiseEdc(bytes.data(), count)) << count << " bytes";
    }
}

// Sector 16 (the first volume descriptor's) of a data track at the disc's
// start: address 00:02:16 in BCD, mode 1, the user data in place, the EDC
// over the first 2064 bytes and eight zeros before the parity.
TEST(CdSector, AMode1SectorHasItsHeaderDataAndEdc) {
    std::vector<uint8_t> data(kUserDataSize), sector(kRawSectorSize);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i ^ 0x5A);
    Sector made;
    makeMode1Sector(16, data.data(), &made.mode1);
    std::memcpy(sector.data(), made.bytes, kRawSectorSize);
    const uint8_t header[16] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x02, 0x16, 0x01};
    EXPECT_EQ(std::memcmp(sector.data(), header, sizeof header), 0);
    EXPECT_EQ(std::memcmp(sector.data() + 16, data.data(), kUserDataSize), 0);
    uint32_t edc = bitwiseEdc(sector.data(), 2064);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sector[2064 + i], static_cast<uint8_t>(edc >> (8 * i)));
    EXPECT_EQ(std::vector<uint8_t>(sector.begin() + 2068, sector.begin() + 2076), std::vector<uint8_t>(8, 0));
    // The typed fields lie where ECMA-130 puts them: the P parity from byte
    // 2076, the Q parity from 2248.
    EXPECT_EQ(made.mode1.parityP - made.bytes, 2076);
    EXPECT_EQ(made.mode1.parityQ - made.bytes, 2248);
}
