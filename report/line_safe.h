#pragma once
#include <string>

// A name on one line of a report: a TAB or a line break in it would split
// the line, and other control characters would reach the terminal as
// commands, so they are written as escapes ("\t", "\n", "\x1B"); where a
// backslash is no separator, a backslash is doubled, so that the line reads
// back as the name.
std::string lineSafe(const std::string& text);

// The same for a text that is UTF-8 by its source (a DAT's names): a byte
// that is no part of a UTF-8 character is written as an escape too, so that
// no raw bytes reach a message.
std::string utf8LineSafe(const std::string& text);
