#pragma once
#include <cstdarg>
#include <cstdint>

#ifdef __MINGW_PRINTF_FORMAT
#define TRACKMEND_PRINTF(formatIndex, firstArgument) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))
#else
#define TRACKMEND_PRINTF(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#endif

// printf-style formatting into size bytes. A text that does not fit is cut to
// size - 1 characters; the result is the number of characters written, so the
// text is always NUL-terminated inside the buffer.
uint32_t formatTextV(char* buffer, uint32_t size, const char* format, va_list arguments) TRACKMEND_PRINTF(3, 0);
uint32_t formatText(char* buffer, uint32_t size, const char* format, ...) TRACKMEND_PRINTF(3, 4);

// Adds a formatted piece behind the *used characters of buffer, but only when
// the whole piece and its NUL fit; otherwise the buffer is left as it was.
bool appendPiece(char* buffer, uint32_t size, uint32_t* used, const char* format, ...)
    TRACKMEND_PRINTF(4, 5);
