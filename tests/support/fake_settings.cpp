/*
 * Keeps settings in a map in memory, which tests can fill and inspect; a key that is absent reads
 * as empty text.
 */
#include "support/fake_settings.h"

#include <cstring>

#include "shell/settings.h"

std::map<std::string, std::string> fakeSettings;

uint32_t readSetting(const char* key, char* value, uint32_t size) {
    auto found = fakeSettings.find(key);
    std::string text = found == fakeSettings.end() ? std::string() : found->second;
    // With size 0, size - 1 below would wrap around.
    if (size == 0) return 0;
    size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(value, text.data(), length);
    value[length] = '\0';
    return static_cast<uint32_t>(length);
}

void writeSetting(const char* key, const char* value) { fakeSettings[key] = value; }
