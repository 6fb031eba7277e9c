#pragma once
#include <cstddef>

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// A Windows-1252 title as this system shows it and names files with: as it is
// on Windows, UTF-8 elsewhere. Always NUL-terminated within size bytes.
void titleForUser(const char* title, char* text, size_t size);
