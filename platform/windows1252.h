#pragma once
#include <cstddef>

// Converts Windows-1252 text to UTF-8, cutting at a whole character so that
// the result always ends in a NUL within size bytes.
void windows1252ToUtf8(const char* text, char* utf8, size_t size);
