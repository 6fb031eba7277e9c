// The command line keeps no settings file: the last folder only serves the
// Windows program's file dialog, and beside a POSIX executable there is no
// place a user expects to be written.
#include "platform/settings.h"

uint32_t readSetting(const char*, char* value, uint32_t size) {
    if (size > 0) value[0] = '\0';
    return 0;
}

void writeSetting(const char*, const char*) {}
