#include "report/line_safe.h"

#include <cstdio>

#include "core/utf8.h"
#include "platform/text.h"

namespace {

void appendEscaped(unsigned char byte, std::string* safe) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    *safe += escape;
}

void appendSafe(char c, std::string* safe) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\t') {
        *safe += "\\t";
    } else if (c == '\r') {
        *safe += "\\r";
    } else if (c == '\n') {
        *safe += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
        appendEscaped(byte, safe);
    } else if (c == '\\' && kPathSeparator != '\\') {
        *safe += "\\\\";
    } else {
        *safe += c;
    }
}

}  // namespace

std::string lineSafe(const std::string& text) {
    std::string safe;
    for (char c : text) appendSafe(c, &safe);
    return safe;
}

std::string utf8LineSafe(const std::string& text) {
    std::string safe;
    for (size_t at = 0; at < text.size();) {
        size_t length = utf8CharacterAt(text, at).length;
        if (length == 0) {
            appendEscaped(static_cast<unsigned char>(text[at]), &safe);
            ++at;
        } else if (length == 1) {
            appendSafe(text[at++], &safe);
        } else {
            safe.append(text, at, length);
            at += length;
        }
    }
    return safe;
}
