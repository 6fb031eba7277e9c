#include "export/cd_sector.h"

#include <cstring>

namespace {

// Polynomial (x^16 + x^15 + x^2 + 1)(x^16 + x^2 + x + 1), bits reversed.
constexpr uint32_t kEdcPolynomial = 0xD8018001;
// GF(2^8) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1.
constexpr uint32_t kFieldPolynomial = 0x11D;

struct Tables {
    uint32_t edc[256];
    uint8_t times2[256];      // a * alpha
    uint8_t divide3[256];     // a / (1 + alpha): inverts times2[a] ^ a
};

Tables makeTables() {
    Tables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? kEdcPolynomial : 0);
        tables.edc[i] = crc;
        uint32_t doubled = (i << 1) ^ ((i & 0x80) ? kFieldPolynomial : 0);
        tables.times2[i] = static_cast<uint8_t>(doubled);
        tables.divide3[i ^ doubled] = static_cast<uint8_t>(i);
    }
    return tables;
}

const Tables& tables() {
    static const Tables built = makeTables();
    return built;
}

// One of the two parities: majorCount code words of minorCount bytes each,
// read from the 2340 bytes after the sync with the layout's steps; two check
// bytes a word, written majorCount apart.
void parity(const uint8_t* data, uint32_t majorCount, uint32_t minorCount, uint32_t majorStep, uint32_t minorStep,
            uint8_t* out) {
    const Tables& t = tables();
    uint32_t size = majorCount * minorCount;
    for (uint32_t major = 0; major < majorCount; ++major) {
        uint32_t index = (major >> 1) * majorStep + (major & 1);
        uint8_t a = 0, b = 0;
        for (uint32_t minor = 0; minor < minorCount; ++minor) {
            uint8_t value = data[index];
            index += minorStep;
            if (index >= size) index -= size;
            a ^= value;
            b ^= value;
            a = t.times2[a];
        }
        a = t.divide3[t.times2[a] ^ b];
        out[major] = a;
        out[major + majorCount] = a ^ b;
    }
}

uint8_t bcd(uint32_t value) { return static_cast<uint8_t>((value / 10) << 4 | (value % 10)); }

}  // namespace

uint32_t cdEdc(const uint8_t* data, uint32_t count) {
    const Tables& t = tables();
    uint32_t crc = 0;
    for (uint32_t i = 0; i < count; ++i) crc = (crc >> 8) ^ t.edc[(crc ^ data[i]) & 0xFF];
    return crc;
}

void makeMode1Sector(uint32_t lba, const uint8_t* userData, uint8_t* sector) {
    static const uint8_t sync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::memcpy(sector, sync, sizeof sync);
    uint32_t address = lba + kLeadInAddress;
    sector[12] = bcd(address / 4500);
    sector[13] = bcd(address / 75 % 60);
    sector[14] = bcd(address % 75);
    sector[15] = 1;
    std::memcpy(sector + 16, userData, kUserDataSize);
    uint32_t edc = cdEdc(sector, 16 + kUserDataSize);
    for (int i = 0; i < 4; ++i) sector[2064 + i] = static_cast<uint8_t>(edc >> (8 * i));
    std::memset(sector + 2068, 0, 8);
    parity(sector + 12, 86, 24, 2, 86, sector + 2076);  // P: 86 columns of 24 bytes
    parity(sector + 12, 52, 43, 86, 88, sector + 2248);  // Q: 52 diagonals of 43 bytes
}
