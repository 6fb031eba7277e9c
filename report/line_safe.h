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

// A text for a terminal: control characters (ESC, BEL, ...) written as the
// same escapes, so that a name in it never reaches the terminal as a
// command; TABs stay, and with lines, CR and LF too (a report of many
// lines), else they are escapes as well (a message of one line). Backslashes
// stay as they are: the text is read, never read back.
std::string controlsVisible(const std::string& text, bool lines);
