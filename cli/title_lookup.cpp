/*
 * Turns typed text into rows of the title table: a row number is tried first, then a title spelled
 * exactly, then every title holding the text, ASCII case ignored. The first two give one row; the
 * last may give none or many, so rows needs room for kTitleCount entries.
 */
#include "cli/title_lookup.h"

#include <cstdlib>
#include <cstring>

#include "catalogue/title_table.h"
#include "core/limits.h"
#include "platform/text.h"

namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool containsNoCase(const char* text, const char* part) {
    size_t partLength = std::strlen(part);
    for (const char* start = text; std::strlen(start) >= partLength; ++start) {
        size_t i = 0;
        while (i < partLength && foldAscii(start[i]) == foldAscii(part[i])) ++i;
        // An empty part matches at once, so empty text finds every title.
        if (i == partLength) return true;
    }
    return false;
}

bool isRowNumber(const char* text, int* row) {
    // At most three digits reach atoi, so it cannot overflow: "007" reads as 7, while "-1" and
    // "1000" go on to be looked up as titles.
    if (*text == '\0' || std::strlen(text) > 3 || std::strspn(text, "0123456789") != std::strlen(text)) return false;
    *row = std::atoi(text);
    return *row < kTitleCount;
}

}  // namespace

int findTitlesContaining(const char* text, int* rows) {
    int count = 0;
    for (int row = 0; row < kTitleCount; ++row) {
        char title[kMaxPath];
        titleForUser(titleOf(row), title, sizeof title);
        if (containsNoCase(title, text)) rows[count++] = row;
    }
    return count;
}

int lookUpTitle(const char* argument, int* rows) {
    if (isRowNumber(argument, &rows[0])) return 1;
    for (int row = 0; row < kTitleCount; ++row) {
        char title[kMaxPath];
        titleForUser(titleOf(row), title, sizeof title);
        if (std::strcmp(title, argument) == 0) {
            rows[0] = row;
            return 1;
        }
    }
    return findTitlesContaining(argument, rows);
}
