// An error before the window exists goes into a box of its own.
#include <gtest/gtest.h>

#include <string>

#include "shell/window_commands.h"
#include "support/fake_system.h"
#include "support/fake_window.h"

#ifdef _WIN32
constexpr uint32_t kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND
#else
#include <cerrno>
constexpr uint32_t kFileNotFound = ENOENT;
#endif

TEST(FatalError, ShowsTheTextWithoutItsLineEndInABox) {
    resetFakeWindow();
    // Code 0 adds no system text, yet two characters still go from the end: the final colon and
    // space, so the box holds "buffer " with one blank.
    reportFatalError(0, "Error: Failed to allocate buffer : ");
    ASSERT_EQ(fakeWindow.errorBoxes.size(), 1u);
    EXPECT_EQ(fakeWindow.errorBoxes[0], "Error: Failed to allocate buffer ");

    // With a real code the two characters cut are the line end that closes the system's text.
    std::string text = systemText(kFileNotFound);
    reportFatalError(kFileNotFound, "Error: Failed creating main window : ");
    ASSERT_EQ(fakeWindow.errorBoxes.size(), 2u);
    EXPECT_EQ(fakeWindow.errorBoxes[1], "Error: Failed creating main window : " + text.substr(0, text.size() - 2));
    EXPECT_TRUE(fakeWindow.pane.empty());
}
