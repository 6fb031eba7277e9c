#include "catalogue/title_search.h"

#include <cstring>

#include "catalogue/title_table.h"
#include "core/limits.h"
#include "platform/text.h"

namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool isWordCharacter(char c) {
    char folded = foldAscii(c);
    return (folded >= 'a' && folded <= 'z') || (c >= '0' && c <= '9') || (c & 0x80) != 0;
}

// How well part stands in text: not at all, within a word, at a word's
// start, at the text's start.
enum class Place { kNowhere, kWithinAWord, kAtAWord, kAtTheStart };

Place placeOf(const char* text, const char* part) {
    size_t partLength = std::strlen(part);
    Place best = Place::kNowhere;
    for (const char* start = text; std::strlen(start) >= partLength; ++start) {
        size_t i = 0;
        while (i < partLength && foldAscii(start[i]) == foldAscii(part[i])) ++i;
        if (i < partLength) continue;
        if (start == text) return Place::kAtTheStart;
        Place here = isWordCharacter(start[-1]) ? Place::kWithinAWord : Place::kAtAWord;
        if (here > best) best = here;
    }
    return best;
}

Place placeInTitle(int row, const char* text) {
    char title[kMaxPath];
    titleForUser(titleOf(row), title, sizeof title);
    return placeOf(title, text);
}

}  // namespace

int findTitlesContaining(const char* text, int* rows) {
    int count = 0;
    for (int row = 0; row < kTitleCount; ++row) {
        if (placeInTitle(row, text) != Place::kNowhere) rows[count++] = row;
    }
    return count;
}

int titleTypedAs(const char* text) {
    int found = -1;
    Place best = Place::kNowhere;
    for (int row = 0; row < kTitleCount && best != Place::kAtTheStart; ++row) {
        Place place = placeInTitle(row, text);
        if (place > best) {
            best = place;
            found = row;
        }
    }
    return found;
}
