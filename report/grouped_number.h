#pragma once
#include <cstdint>

constexpr int kGroupedNumberSize = 14;  // "4,294,967,295" and its NUL

// Decimal form of value with a comma between groups of three digits, whatever
// the user's regional settings say.
void formatGrouped(uint32_t value, char* text);
