#pragma once

// Windows-style name matching: '*' any run of characters, '?' one character,
// ASCII letters without regard to case.
bool matchesWildcard(const char* pattern, const char* name);
