#pragma once
#include <cstddef>
#include <string>

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// A Windows-1252 title as this system shows it and names files with: as it is
// on Windows, UTF-8 elsewhere. Always NUL-terminated within size bytes.
void titleForUser(const char* title, char* text, size_t size);

// Text this system hands out and takes (names found on disk, paths typed by
// the user, reports) as UTF-8, for JSON: Windows' narrow text is in its ANSI
// code page, elsewhere it already is UTF-8 (or bytes JSON output replaces).
std::string systemTextAsUtf8(const char* text);
