#include "shell/settings_file.h"

#include "shell/app_state.h"
#include "shell/settings.h"
#include "shell/work_area.h"
#include "core/text_format.h"

namespace {

constexpr uint32_t kNumberTextSize = 12;
// Ten minutes: far beyond any damage a repair should take on.
constexpr int32_t kLargestWaveResizeSeconds = 600;

int32_t readDecimalSetting(const char* key) {
    char text[kNumberTextSize];
    readSetting(key, text, sizeof text);
    return parseDecimal(text);
}

void writeDecimalSetting(const char* key, long value) {
    char text[kNumberTextSize];
    formatText(text, sizeof text, "%li", value);
    writeSetting(key, text);
}

}  // namespace

void settingsPathFromModulePath(char* path, uint32_t length) {
    if (length >= kMaxPath) length = kMaxPath - 1;
    path[length] = '\0';
    if (length < 3) return;
    path[length - 3] = 'i';
    path[length - 2] = 'n';
    path[length - 1] = 'i';
}

bool deriveSettingsPath() {
    DWORD length = GetModuleFileNameA(nullptr, appState.settingsPath, kMaxPath);
    if (length == 0) return false;
    settingsPathFromModulePath(appState.settingsPath, length);
    return true;
}

// The saved place, moved onto the work area of the monitor nearest to it: a
// position saved on a monitor that is gone (or written by hand) must not
// open the window where no one can see it, and save that again.
void restoreWindowPosition(HWND window, SIZE opening) {
    int32_t left = readDecimalSetting("Left");
    int32_t top = readDecimalSetting("Top");
    LONG width = readDecimalSetting("Width"), height = readDecimalSetting("Height");
    if (width < opening.cx) width = opening.cx;
    if (height < opening.cy) height = opening.cy;
    RECT place = onWorkArea({left, top, left + width, top + height}, opening);
    MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
}

// A limit outside 1 to kLargestWaveResizeSeconds is no limit the user can
// have meant (a negative one would wrap into gigabytes and switch the safety
// check off): it counts as the default and stays in the file as written.
void readWaveResizeLimit() {
    char text[kNumberTextSize];
    int32_t seconds = 0;
    if (readSetting("WaveResizeLimitInSeconds", text, sizeof text) > 0) seconds = parseDecimal(text);
    if (seconds == 0) writeSetting("WaveResizeLimitInSeconds", "3");
    if (seconds <= 0 || seconds > kLargestWaveResizeSeconds) seconds = kDefaultWaveResizeSeconds;
    appState.waveResizeLimitBytes = limitOfSeconds(static_cast<uint32_t>(seconds));
}

void applyLastPath() {
    char folder[kMaxPath];
    if (readSetting("LastPath", folder, sizeof folder) > 0) (void)appState.system->setCurrentFolder(folder);
}

void saveWindowPosition(HWND mainWindow, SIZE opening) {
    appState.scanned = OpenedSet{};
    // Where it stands when not maximized or minimized, so that it opens there.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    RECT frame;
    if ((IsZoomed(mainWindow) || IsIconic(mainWindow)) && GetWindowPlacement(mainWindow, &placement)) {
        frame = placement.rcNormalPosition;
    } else {
        GetWindowRect(mainWindow, &frame);
    }
    writeDecimalSetting("Left", frame.left);
    writeDecimalSetting("Top", frame.top);
    LONG width = frame.right - frame.left, height = frame.bottom - frame.top;
    bool resized = width != opening.cx || height != opening.cy;
    char saved[kNumberTextSize];
    if (resized || readSetting("Width", saved, sizeof saved) > 0) {
        writeDecimalSetting("Width", width);
        writeDecimalSetting("Height", height);
    }
}

int32_t parseDecimal(const char* text) {
    const signed char* c = reinterpret_cast<const signed char*>(text);
    while ((*c >= 9 && *c <= 13) || *c == ' ') ++c;
    char sign = static_cast<char>(*c);
    if (sign == '-' || sign == '+') ++c;
    uint32_t value = 0;  // unsigned, so that overflow wraps without undefined behaviour
    for (; *c >= '0' && *c <= '9'; ++c) value = value * 10 + static_cast<uint32_t>(*c - '0');
    if (sign == '-') value = 0u - value;
    return static_cast<int32_t>(value);
}
