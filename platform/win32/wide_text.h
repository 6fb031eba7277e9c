#pragma once
#include <cstddef>
#include <string>

// This program's narrow text is in Windows' ANSI code page; the system's
// wide calls take and give UTF-16.

// length characters of text (inner NULs included) as UTF-16.
std::wstring wideFromSystem(const char* text, size_t length);

// text in the ANSI code page, with no best-fit letters: lost says whether a
// character could not be held (it stands as '?'), so that no name is ever
// turned into another file's name.
std::string systemFromWide(const wchar_t* text, bool* lost);
