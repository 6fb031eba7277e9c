/*
 * Looks a program up along the system's search order, adding .exe to a name without an extension.
 */
#include "platform/programs.h"

#include <windows.h>

bool programIsFound(const char* name) {
    char found[MAX_PATH];
    return SearchPathA(nullptr, name, ".exe", MAX_PATH, found, nullptr) != 0;
}
