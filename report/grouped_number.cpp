/*
 * Prints the value plainly, then copies its digits from right to left into the caller's buffer,
 * with a comma before each further group of three.
 */
#include "report/grouped_number.h"

#include <cstring>

#include "core/text_format.h"

void formatGrouped(uint64_t value, char* text) {
    char digits[21];
    int count = static_cast<int>(formatText(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value)));
    // 1234567 has 7 digits, so (7 - 1) / 3 gives 2 commas.
    int commas = (count - 1) / 3;
    if (commas == 0) {
        std::memcpy(text, digits, count + 1);
        return;
    }
    int out = count + commas;
    text[out] = '\0';
    int written = 0;
    for (int in = count - 1; in >= 0; --in) {
        text[--out] = digits[in];
        if (++written % 3 == 0 && in > 0) text[--out] = ',';
    }
}
