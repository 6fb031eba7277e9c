#include "disc/cd_sector.h"

#include <cstddef>
#include <cstring>

#include "core/little_endian.h"

// x86-64 has a carry-less multiply on nearly every processor since 2010; the
// EDC uses it where the processor has it, and tables everywhere else.
#if defined(__x86_64__) && defined(__GNUC__)
#define TRACKMEND_CARRYLESS_MULTIPLY 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define TRACKMEND_CARRYLESS_MULTIPLY 0
#endif

namespace {

// Polynomial (x^16 + x^15 + x^2 + 1)(x^16 + x^2 + x + 1), bits reversed.
constexpr uint32_t kEdcPolynomial = 0xD8018001;
// GF(2^8) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1.
constexpr uint32_t kFieldPolynomial = 0x11D;

// The parity code words, as they lie in the 2340 bytes after the sync.
constexpr uint32_t kPColumns = 86;  // P: 86 columns of 24 bytes, one row after another
constexpr uint32_t kPRows = 24;
constexpr uint32_t kQPairs = 26;    // Q: 52 diagonals of 43 bytes, taken two bytes at a time
constexpr uint32_t kQRows = 43;
constexpr uint32_t kQSize = 2 * kQPairs * kQRows;

struct Tables {
    uint32_t edc[8][256];     // the EDC eight bytes at a time
    uint8_t times2[256];      // a * alpha
    uint8_t divide3[256];     // a / (1 + alpha): inverts times2[a] ^ a
    uint16_t qOffset[kQRows][kQPairs];
};

Tables makeTables() {
    Tables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? kEdcPolynomial : 0);
        tables.edc[0][i] = crc;
        uint32_t doubled = (i << 1) ^ ((i & 0x80) ? kFieldPolynomial : 0);
        tables.times2[i] = static_cast<uint8_t>(doubled);
        tables.divide3[i ^ doubled] = static_cast<uint8_t>(i);
    }
    for (uint32_t slice = 1; slice < 8; ++slice) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t previous = tables.edc[slice - 1][i];
            tables.edc[slice][i] = (previous >> 8) ^ tables.edc[0][previous & 0xFF];
        }
    }
    for (uint32_t row = 0; row < kQRows; ++row) {
        for (uint32_t pair = 0; pair < kQPairs; ++pair) {
            tables.qOffset[row][pair] = static_cast<uint16_t>((pair * 86 + row * 88) % kQSize);
        }
    }
    return tables;
}

const Tables& tables() {
    static const Tables built = makeTables();
    return built;
}

// Sixteen bytes side by side; the compilers turn these into the processor's
// vector instructions where it has them.
typedef uint8_t Lanes __attribute__((vector_size(16)));
typedef int8_t SignedLanes __attribute__((vector_size(16)));

// a * alpha in each of the sixteen bytes at once.
Lanes times2Lanes(Lanes lanes) {
    Lanes overflow = reinterpret_cast<Lanes>(reinterpret_cast<SignedLanes>(lanes) < 0);
    return (lanes + lanes) ^ (overflow & static_cast<uint8_t>(kFieldPolynomial & 0xFF));
}

// The two check bytes of every code word, from the running values a code word
// accumulates (Horner's rule, a multiplied by alpha after each byte) and the
// plain sum b; written count apart.
void finishParity(const uint8_t* a, const uint8_t* b, uint32_t count, uint8_t* out) {
    const Tables& t = tables();
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t first = t.divide3[t.times2[a[i]] ^ b[i]];
        out[i] = first;
        out[i + count] = first ^ b[i];
    }
}

// Runs the count code words of one parity side by side, sixteen bytes a
// step: each row holds one byte of every code word. Every row is read in
// whole steps, up to 15 bytes past its end, into lanes no code word uses:
// the caller's rows must have that much room behind them.
template <uint32_t count, typename RowOf>
void parityByRows(uint32_t rows, RowOf rowOf, uint8_t* out) {
    constexpr uint32_t steps = (count + 15) / 16;
    Lanes a[steps] = {}, b[steps] = {};
    for (uint32_t row = 0; row < rows; ++row) {
        const uint8_t* bytes = rowOf(row);
#pragma GCC unroll 8
        for (uint32_t step = 0; step < steps; ++step) {
            Lanes value;
            std::memcpy(&value, bytes + 16 * step, 16);
            a[step] = times2Lanes(a[step] ^ value);
            b[step] ^= value;
        }
    }
    uint8_t aBytes[16 * steps], bBytes[16 * steps];
    std::memcpy(aBytes, a, sizeof aBytes);
    std::memcpy(bBytes, b, sizeof bBytes);
    finishParity(aBytes, bBytes, count, out);
}

uint8_t bcd(uint32_t value) { return static_cast<uint8_t>((value / 10) << 4 | (value % 10)); }

// The EDC from crc on, eight bytes a step.
uint32_t continueEdc(uint32_t crc, const uint8_t* data, uint32_t count) {
    const Tables& t = tables();
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint32_t low = littleEndian32(data + i) ^ crc, high = littleEndian32(data + i + 4);
        crc = t.edc[7][low & 0xFF] ^ t.edc[6][(low >> 8) & 0xFF] ^ t.edc[5][(low >> 16) & 0xFF] ^
              t.edc[4][low >> 24] ^ t.edc[3][high & 0xFF] ^ t.edc[2][(high >> 8) & 0xFF] ^
              t.edc[1][(high >> 16) & 0xFF] ^ t.edc[0][high >> 24];
    }
    for (; i < count; ++i) crc = (crc >> 8) ^ t.edc[0][(crc ^ data[i]) & 0xFF];
    return crc;
}

#if TRACKMEND_CARRYLESS_MULTIPLY
// The 128 bits in value times x^distance (128 or 512), plus next: the
// constants are x^(distance + 63) and x^(distance - 1) modulo the EDC
// polynomial (one less than the shift, for the multiply's own one-bit shift
// of bit-reflected operands), bit-reflected into 64 bits.
__attribute__((target("pclmul"))) __m128i fold(__m128i value, __m128i shifts, __m128i next) {
    __m128i moved = _mm_xor_si128(_mm_clmulepi64_si128(value, shifts, 0x00), _mm_clmulepi64_si128(value, shifts, 0x11));
    return _mm_xor_si128(moved, next);
}

__attribute__((target("pclmul"))) __m128i load128(const uint8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Folds count bytes (a multiple of 16) into 16 that leave the same remainder
// modulo the EDC polynomial, so they have the same EDC. Four runs 64 bytes
// apart go side by side, as each multiply waits on the one before.
__attribute__((target("pclmul"))) void foldToRemainder(const uint8_t* data, uint32_t count, uint8_t* remainder) {
    const __m128i by128 = _mm_set_epi64x(0x5101000100000000, 0x5C11C10000000000);
    const __m128i by512 = _mm_set_epi64x(0x1100000100000000, 0x6851500100000000);
    __m128i value = load128(data);
    uint32_t i = 16;
    if (count >= 128) {
        __m128i runs[4] = {value, load128(data + 16), load128(data + 32), load128(data + 48)};
        for (i = 64; i + 64 <= count; i += 64) {
            for (int r = 0; r < 4; ++r) runs[r] = fold(runs[r], by512, load128(data + i + 16 * r));
        }
        value = fold(fold(fold(runs[0], by128, runs[1]), by128, runs[2]), by128, runs[3]);
    }
    for (; i < count; i += 16) value = fold(value, by128, load128(data + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(remainder), value);
}
#endif

}  // namespace

uint32_t cdEdc(const uint8_t* data, uint32_t count) {
#if TRACKMEND_CARRYLESS_MULTIPLY
    // Asked here, on the first use, not by a constructor every start would run.
    static const bool canFold = [] {
        unsigned eax, ebx, ecx, edx;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PCLMUL) != 0;
    }();
    if (canFold && count >= 16) {
        uint32_t folded = count & ~15u;
        uint8_t remainder[16];
        foldToRemainder(data, folded, remainder);
        return continueEdc(continueEdc(0, remainder, 16), data + folded, count - folded);
    }
#endif
    return continueEdc(0, data, count);
}

namespace {

void writeSyncAndHeader(uint32_t lba, uint8_t mode, uint8_t (&sync)[12], SectorHeader* header) {
    static const uint8_t kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::memcpy(sync, kSync, sizeof kSync);
    Msf address = msfOf(lba + kLeadInAddress);
    *header = SectorHeader{bcd(address.minute), bcd(address.second), bcd(address.frame), mode};
}

}  // namespace

void makeMode0Sector(uint32_t lba, Mode0Sector* sector) {
    writeSyncAndHeader(lba, 0, sector->sync, &sector->header);
    std::memset(sector->zeros, 0, sizeof sector->zeros);
}

void makeMode1Sector(uint32_t lba, const uint8_t* userData, Mode1Sector* sector) {
    writeSyncAndHeader(lba, 1, sector->sync, &sector->header);
    std::memcpy(sector->userData, userData, kUserDataSize);
    uint32_t edc = cdEdc(sector->sync, offsetof(Mode1Sector, edc));
    for (int i = 0; i < 4; ++i) sector->edc[i] = static_cast<uint8_t>(edc >> (8 * i));
    std::memset(sector->intermediate, 0, sizeof sector->intermediate);
    // Both parities run over everything after the sync; P's code words come
    // first, and Q's cover P's too.
    const uint8_t* body = reinterpret_cast<const uint8_t*>(&sector->header);
    // The last P row's last step reads ten bytes of the P parity itself into
    // lanes no column uses.
    parityByRows<kPColumns>(kPRows, [body](uint32_t row) { return body + row * kPColumns; }, sector->parityP);
    // The Q diagonals wrap around the body: gathered into rows first, all of
    // them before the parity reads any, with room for whole steps behind.
    const Tables& t = tables();
    uint8_t rows[kQRows][64] = {};
    for (uint32_t k = 0; k < kQRows; ++k) {
        for (uint32_t pair = 0; pair < kQPairs; ++pair) std::memcpy(&rows[k][2 * pair], body + t.qOffset[k][pair], 2);
    }
    parityByRows<2 * kQPairs>(kQRows, [&rows](uint32_t k) { return static_cast<const uint8_t*>(rows[k]); },
                              sector->parityQ);
}

void makeMode1Sectors(uint32_t lba, const uint8_t* userData, uint32_t count, Sector* sectors) {
    for (uint32_t i = 0; i < count; ++i) makeMode1Sector(lba + i, userData + i * kUserDataSize, &sectors[i].mode1);
}

void makePregapSector(PregapForm form, uint32_t s, uint32_t count, uint32_t lba, Sector* sector) {
    static const uint8_t kZeros[kUserDataSize] = {};
    if (form == PregapForm::kMode0) {
        makeMode0Sector(lba, &sector->mode0);
    } else if (form == PregapForm::kMode1 || count - s <= kMode1PregapEnd) {
        makeMode1Sector(lba, kZeros, &sector->mode1);
    } else {
        std::memset(sector->bytes, 0, kRawSectorSize);
    }
}
