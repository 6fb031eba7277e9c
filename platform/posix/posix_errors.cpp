#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/errors.h"

uint32_t noMatchErrorCode() { return ENOENT; }

uint32_t busyErrorCode() { return EWOULDBLOCK; }

// What an open gives for a file whose lock another program holds (every
// open here takes one, without waiting), or its lease.
bool heldByAnotherProgram(uint32_t code) { return code == EWOULDBLOCK || code == EAGAIN; }

uint32_t noRoomErrorCode() { return ENOMEM; }

uint32_t alreadyThereErrorCode() { return ENOTDIR; }

// strerror's text with the CR LF that the Windows system texts end in, so a
// report line reads the same on every system.
uint32_t systemErrorText(uint32_t code, char* text, uint32_t room) {
    const char* message = std::strerror(static_cast<int>(code));
    uint32_t needed = static_cast<uint32_t>(std::strlen(message)) + 2;
    if (message[0] == '\0' || needed >= room) return 0;
    return static_cast<uint32_t>(std::snprintf(text, room, "%s\r\n", message));
}
