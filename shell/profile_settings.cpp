/*
 * Keeps settings as text in the INI file at appState.settingsPath, which must be filled in first.
 */
#include <windows.h>

#include "shell/app_state.h"
#include "shell/settings.h"

namespace {

const char kSection[] = "TrackmendSettings";

}  // namespace

uint32_t readSetting(const char* key, char* value, uint32_t size) {
    return GetPrivateProfileStringA(kSection, key, nullptr, value, size, appState.settingsPath);
}

void writeSetting(const char* key, const char* value) {
    // A null value would delete the key.
    WritePrivateProfileStringA(kSection, key, value, appState.settingsPath);
}
