#include "cli/arguments/title_argument.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalogue/title_search.h"
#include "catalogue/title_table.h"
#include "cli/arguments/options.h"
#include "core/limits.h"
#include "platform/text.h"

namespace {

bool isRowNumber(const char* text, int* row) {
    size_t length = std::strlen(text);
    // Three digits at most keep the sum below from overflowing; '007' gives row 7.
    if (length == 0 || length > 3 || !std::all_of(text, text + length, [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    *row = 0;
    for (size_t i = 0; i < length; ++i) *row = *row * 10 + (text[i] - '0');
    // A number past the table is no row, so lookUpTitle goes on to look for it inside the titles.
    return *row < kTitleCount;
}

}  // namespace

int lookUpTitle(const char* argument, int* rows) {
    if (isRowNumber(argument, &rows[0])) return 1;
    for (int row = 0; row < kTitleCount; ++row) {
        char title[kMaxPath];
        titleForUser(titleOf(row), title, sizeof title);
        // An exact title wins even where longer titles contain it, which would otherwise make it
        // ambiguous.
        if (std::strcmp(title, argument) == 0) {
            rows[0] = row;
            return 1;
        }
    }
    return findTitlesContaining(argument, rows);
}

bool resolveTitle(const char* command, const char* argument, int* row, std::string* error) {
    static int rows[kTitleCount];
    int count = lookUpTitle(argument, rows);
    if (count == 1) {
        *row = rows[0];
        return true;
    }
    if (count == 0) {
        *error = sayError(command, "no title matches '%s' (see 'trackmend titles')", argument);
        return false;
    }
    *error = sayError(command, "%d titles match '%s'; name one of them:", count, argument);
    for (int i = 0; i < count; ++i) {
        char title[kMaxPath];
        titleForUser(titleOf(rows[i]), title, sizeof title);
        std::fprintf(stderr, "%5d  %s\n", rows[i], title);
    }
    return false;
}
