// A machine without a decoder library, for a test process: loaded first
// (LD_PRELOAD), dlopen refuses every library whose name holds a word of
// TRACKMEND_HIDDEN_LIBRARIES (separated by colons), as the system's refuses
// one that is not installed, and opens every other as the system's does.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

static int hidden(const char* file) {
    const char* words = getenv("TRACKMEND_HIDDEN_LIBRARIES");
    if (file == NULL || words == NULL) return 0;
    while (*words != '\0') {
        size_t length = strcspn(words, ":");
        for (const char* at = file; length > 0 && *at != '\0'; ++at) {
            if (strncmp(at, words, length) == 0) return 1;
        }
        words += length + (words[length] == ':' ? 1 : 0);
    }
    return 0;
}

void* dlopen(const char* file, int mode) {
    static void* (*system_dlopen)(const char*, int) = NULL;
    if (system_dlopen == NULL) system_dlopen = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
    return hidden(file) ? NULL : system_dlopen(file, mode);
}
