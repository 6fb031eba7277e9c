#pragma once
#include <cstdint>

// One key of the program's settings. A missing key reads as the empty text;
// returns the number of characters copied, at most size - 1. A failed write is
// ignored.
uint32_t readSetting(const char* key, char* value, uint32_t size);
void writeSetting(const char* key, const char* value);
