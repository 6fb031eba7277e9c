/*
 * Titles go from Windows-1252 to UTF-8; system text passes through unchanged.
 */
#include "platform/windows1252.h"
#include "platform/text.h"

void titleForUser(const char* title, char* text, size_t size) { windows1252ToUtf8(title, text, size); }

std::string systemTextAsUtf8(const char* text) { return text; }
