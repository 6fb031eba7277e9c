/*
 * Formats through vsnprintf with results that never count past the buffer: formatTextV and
 * formatText cut a long text, while appendPiece takes a piece whole or not at all.
 */
#include "core/text_format.h"

#include <cstdio>

uint32_t formatTextV(char* buffer, uint32_t size, const char* format, va_list arguments) {
    if (size == 0) return 0;
    int wanted = std::vsnprintf(buffer, size, format, arguments);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length wanted, not written: 12 characters into a size of 8 give 7.
    return static_cast<uint32_t>(wanted) < size ? static_cast<uint32_t>(wanted) : size - 1;
}

uint32_t formatText(char* buffer, uint32_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    uint32_t written = formatTextV(buffer, size, format, arguments);
    va_end(arguments);
    return written;
}

bool appendPiece(char* buffer, uint32_t size, uint32_t* used, const char* format, ...) {
    if (*used >= size) return false;
    va_list arguments;
    va_start(arguments, format);
    int wanted = std::vsnprintf(buffer + *used, size - *used, format, arguments);
    va_end(arguments);
    if (wanted < 0 || static_cast<uint32_t>(wanted) >= size - *used) {
        // Part of the piece may already be written; a NUL at *used hides it.
        buffer[*used] = '\0';
        return false;
    }
    *used += static_cast<uint32_t>(wanted);
    return true;
}
