#pragma once
#include <cstdint>

// The calling thread's code of the most recent failed system call; 0 for none.
uint32_t lastErrorCode();
void setLastErrorCode(uint32_t code);
// The code of a search that found no matching file.
uint32_t noMatchErrorCode();
// The code of a lock another run holds.
uint32_t busyErrorCode();

// Writes the system's text for code, ending in CR LF, into text (room bytes,
// NUL included). Returns the number of characters written, or 0 when the
// system has no text for the code or it does not fit.
uint32_t systemErrorText(uint32_t code, char* text, uint32_t room);
