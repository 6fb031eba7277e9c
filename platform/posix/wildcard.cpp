/*
 * Matches without recursion: a '*' first takes nothing, and on a mismatch the latest one takes one
 * more character.
 */
#include "platform/posix/wildcard.h"

namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

bool matchesWildcard(const char* pattern, const char* name) {
    const char* resumePattern = nullptr;
    const char* resumeName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            resumePattern = ++pattern;
            resumeName = name;
        } else if (*pattern == '?' || (*pattern != '\0' && foldAscii(*pattern) == foldAscii(*name))) {
            ++pattern;
            ++name;
        } else if (resumePattern != nullptr) {
            // With "*ab" and "aab", 'b' fails on the second 'a'; the star then takes the first 'a'
            // and "ab" matches the rest.
            pattern = resumePattern;
            name = ++resumeName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}
