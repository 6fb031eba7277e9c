#include <cstring>

#include "platform/text.h"

// Windows shows and names files with the table's own Windows-1252 bytes.
void titleForUser(const char* title, char* text, size_t size) {
    if (size == 0) return;
    std::strncpy(text, title, size - 1);
    text[size - 1] = '\0';
}
