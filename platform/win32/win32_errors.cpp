#include <windows.h>

#include "platform/errors.h"

uint32_t noMatchErrorCode() { return ERROR_FILE_NOT_FOUND; }

uint32_t busyErrorCode() { return ERROR_LOCK_VIOLATION; }

bool heldByAnotherProgram(uint32_t code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION; }

uint32_t noRoomErrorCode() { return ERROR_NOT_ENOUGH_MEMORY; }

uint32_t alreadyThereErrorCode() { return ERROR_DIRECTORY; }

uint32_t systemErrorText(uint32_t code, char* text, uint32_t room) {
    // Placeholders in a message stay as they are, since no arguments are passed for them.
    return FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                          LANG_USER_DEFAULT, text, room, nullptr);
}
