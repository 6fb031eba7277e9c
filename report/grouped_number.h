#pragma once
#include <cstdint>

constexpr int kGroupedNumberSize = 27;  // "18,446,744,073,709,551,615" and its NUL

// Decimal form of value with a comma between groups of three digits, whatever
// the user's regional settings say.
void formatGrouped(uint64_t value, char* text);

// A number's grouped text, to hand to a format as it is.
struct Grouped {
    explicit Grouped(uint64_t value) { formatGrouped(value, text); }
    char text[kGroupedNumberSize];
};
