/*
 * Prepares text for the user and for UTF-8 readers: titles are copied byte for byte and cut to the
 * buffer, while ANSI text goes through UTF-16.
 */
#include <windows.h>

#include <cstring>

#include "platform/text.h"
#include "platform/win32/wide_text.h"

// Windows shows and names files with the table's own Windows-1252 bytes.
void titleForUser(const char* title, char* text, size_t size) {
    if (size == 0) return;
    std::strncpy(text, title, size - 1);
    text[size - 1] = '\0';
}

std::string systemTextAsUtf8(const char* text) {
    std::wstring wide = wideFromSystem(text, std::strlen(text) + 1);
    // This call only measures, NUL included; the second one fills the buffer, and the NUL is cut
    // off afterwards.
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return text;
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], length, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(length) - 1);
    return utf8;
}
