#pragma once
#include <cstdint>

// The code of a search that found no matching file.
uint32_t noMatchErrorCode();
// The code of a block of memory the system could not give.
uint32_t noRoomErrorCode();
// The code of a lock another run holds.
uint32_t busyErrorCode();
// Whether code is that of a file another program holds in a way an open
// cannot share (or of a lock another run holds): the file is not at fault,
// and can be opened once that program lets it go.
bool heldByAnotherProgram(uint32_t code);
// The code of a name that stands for something else than what was to be
// made there (a file where a folder goes).
uint32_t alreadyThereErrorCode();

// Writes the system's text for code, ending in CR LF, into text (room bytes,
// NUL included). Returns the number of characters written, or 0 when the
// system has no text for the code or it does not fit.
uint32_t systemErrorText(uint32_t code, char* text, uint32_t room);
