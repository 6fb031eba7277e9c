#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// UTF-8, as the texts of DATs are and the XML written from them must be.

// The character that starts at text[at]: its length in bytes and its code
// point, or length 0 where none starts there (a stray continuation byte, an
// overlong or cut sequence, a surrogate, a code beyond Unicode).
struct Utf8Character {
    size_t length;
    uint32_t code;
};
Utf8Character utf8CharacterAt(const std::string& text, size_t at);

// Appends code, a character (no surrogate, at most U+10FFFF), as UTF-8.
void appendUtf8(uint32_t code, std::string* text);
