/*
 * Turns each byte into a code point, by table for 0x80 to 0x9F and directly otherwise, then builds
 * its one to three UTF-8 bytes aside before copying them out.
 */
#include "platform/windows1252.h"

#include <cstdint>

namespace {

// Unicode code points of the Windows-1252 bytes 0x80 to 0x9F; the five unused
// bytes map to the C1 controls of the same value.
const uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

void windows1252ToUtf8(const char* text, char* utf8, size_t size) {
    size_t used = 0;
    for (const unsigned char* in = reinterpret_cast<const unsigned char*>(text); *in != 0; ++in) {
        uint32_t point = (*in >= 0x80 && *in < 0xA0) ? kHighControls[*in - 0x80] : *in;
        char encoded[3];
        size_t length;
        if (point < 0x80) {
            encoded[0] = static_cast<char>(point);
            length = 1;
        } else if (point < 0x800) {
            // Byte 0xE9 is point 0xE9 and becomes C3 A9.
            encoded[0] = static_cast<char>(0xC0 | (point >> 6));
            encoded[1] = static_cast<char>(0x80 | (point & 0x3F));
            length = 2;
        } else {
            // Byte 0x80 is point 0x20AC in the table and becomes E2 82 AC.
            encoded[0] = static_cast<char>(0xE0 | (point >> 12));
            encoded[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            encoded[2] = static_cast<char>(0x80 | (point & 0x3F));
            length = 3;
        }
        // Equality stops too, which keeps a byte for the NUL: a three-byte character needs a size
        // of 4. With size 0 nothing is written.
        if (used + length >= size) break;
        for (size_t i = 0; i < length; ++i) utf8[used++] = encoded[i];
    }
    if (size > 0) utf8[used] = '\0';
}
