#include <windows.h>

#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/settings_file.h"
#include "shell/window_commands.h"

// The command line and the show state are not used: the window always opens in
// its normal state. A start-up failure ends the program with exit code 0.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    appState.appInstance = instance;
    if (!registerMainWindowClass(instance)) {
        reportFatalError(GetLastError(), "Error: Failed registering window class : ");
        return 0;
    }
    if (!deriveSettingsPath()) {
        reportFatalError(GetLastError(), "Error: Failed to retrieve executable's file name : ");
        return 0;
    }
    HWND window = createMainWindow(instance);
    if (window == nullptr) {
        reportFatalError(GetLastError(), "Error: Failed creating main window : ");
        return 0;
    }
    appState.mainWindow = window;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (handledByMainWindow(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
