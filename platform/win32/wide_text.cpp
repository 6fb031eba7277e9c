/*
 * Converts text between the ANSI code page and UTF-16, each way with one system call into a buffer
 * of worst-case size that is then cut to the length written.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <cwchar>

std::wstring wideFromSystem(const char* text, size_t length) {
    std::wstring wide(length, L'\0');
    int converted = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), &wide[0], static_cast<int>(length));
    wide.resize(static_cast<size_t>(converted));
    return wide;
}

std::string systemFromWide(const wchar_t* text, bool* lost) {
    std::string narrow(std::wcslen(text) * 4 + 1, '\0');
    BOOL replaced = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, &narrow[0],
                                     static_cast<int>(narrow.size()), nullptr, &replaced);
    // Passing -1 as the length makes the count include the NUL: "abc" gives 4 and is cut to 3.
    narrow.resize(length > 0 ? static_cast<size_t>(length) - 1 : 0);
    *lost = replaced != FALSE || length == 0;
    return narrow;
}
