/*
 * Checks the exact text that messages leave in the report pane and in error boxes, above all how a
 * message is joined to the system's text for the last error code. The tests set that code
 * beforehand, because reportError and reportFatalError take it from there and not from an
 * argument. Both outputs are read back from the shared fakeWindow. Number grouping is checked by
 * itself, without the window.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/app_state.h"
#include "platform/errors.h"
#include "report/grouped_number.h"
#include "report/report_log.h"
#include "shell/window_commands.h"
#include "support/fake_system.h"
#include "support/fake_window.h"

#ifdef _WIN32
constexpr uint32_t kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND
#else
#include <cerrno>
constexpr uint32_t kFileNotFound = ENOENT;
#endif

namespace {

class ReportLog : public ::testing::Test {
protected:
    // fakeWindow outlives a single test, so without this reset pane text and boxes would carry
    // over into the next one.
    void SetUp() override { resetFakeWindow(); }

    PaneReport report;
};

}  // namespace

TEST(FormatGrouped, PutsACommaBetweenGroupsOfThreeDigits) {
    struct Case {
        uint32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},           {7, "7"},
        {999, "999"},       {1000, "1,000"},
        {65536, "65,536"},  {999999, "999,999"},
        {1000000, "1,000,000"}, {626811128, "626,811,128"},
        {1000000000, "1,000,000,000"}, {4294967295u, "4,294,967,295"},
    };
    for (const Case& c : cases) {
        // The largest value needs ten digits, three commas and the terminator, so the buffer must
        // hold at least 14 characters.
        char text[kGroupedNumberSize];
        formatGrouped(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST_F(ReportLog, AppendsInCallOrder) {
    appendReport(report, "File:\t%s\r\n", "Track-01.wav");
    appendReport(report, "Size Match:\tOK\r\n\r\n");
    EXPECT_EQ(fakeWindow.pane, "File:\tTrack-01.wav\r\nSize Match:\tOK\r\n\r\n");
}

TEST_F(ReportLog, ErrorWithoutSystemTextTurnsTheClosingColonIntoTheLineEnd) {
    // With code 0 no system text follows, so the final colon and space give way to the line end.
    // The space before the colon stays, hence "failed \r\n".
    setLastErrorCode(0);
    EXPECT_EQ(reportError(report, "Error: Write operation failed : "), 0u);
    EXPECT_EQ(fakeWindow.pane, "Error: Write operation failed \r\n");
}

TEST_F(ReportLog, ErrorWithSystemTextEndsInTheSystemsOwnLineEnd) {
    std::string text = systemText(kFileNotFound);
    ASSERT_GE(text.size(), 3u);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    setLastErrorCode(kFileNotFound);
    EXPECT_EQ(reportError(report, "Error:\tCannot open for updating : "), kFileNotFound);
    EXPECT_EQ(fakeWindow.pane, "Error:\tCannot open for updating : " + text);
}

TEST_F(ReportLog, PercentSignsInArgumentsAreShownAsPassed) {
    setLastErrorCode(0);
    // If the finished message were formatted a second time, the %s, %d and %n in this path would
    // be read as conversions with no arguments behind them.
    reportError(report, "Error: Can't set current directory to '%s' : ", "C:\\100%s %d %n\\");
    appendReport(report, "Working Folder: %s\r\n", "/sets/120%/");
    EXPECT_EQ(fakeWindow.pane,
              "Error: Can't set current directory to 'C:\\100%s %d %n\\' \r\n"
              "Working Folder: /sets/120%/\r\n");
}

TEST_F(ReportLog, OverlongTextsAreCutInsideTheBufferAndKeepTheirLineEnd) {
    std::string name(3000, 'x');
    appendReport(report, "File:\t%s\r\n", name.c_str());
    // One place of the buffer goes to the terminator. The cut falls inside the name, so the \r\n
    // still follows an x.
    ASSERT_EQ(fakeWindow.pane.size(), static_cast<size_t>(kMessageBufferSize - 1));
    EXPECT_EQ(fakeWindow.pane.substr(0, 6), "File:\t");
    EXPECT_EQ(fakeWindow.pane.substr(fakeWindow.pane.size() - 3), "x\r\n");

    // The pane accumulates, so the first message must go before the length of the second is
    // measured.
    fakeWindow.pane.clear();
    setLastErrorCode(kFileNotFound);
    reportError(report, "Error: Cannot open '%s' file for writing : ", name.c_str());
    ASSERT_EQ(fakeWindow.pane.size(), static_cast<size_t>(kMessageBufferSize - 1));
    EXPECT_EQ(fakeWindow.pane.substr(fakeWindow.pane.size() - 3), "x\r\n");
}

TEST_F(ReportLog, FatalErrorShowsTheTextWithoutItsLineEndInABox) {
    setLastErrorCode(0);
    reportFatalError("Error: Failed to allocate buffer : ");
    ASSERT_EQ(fakeWindow.errorBoxes.size(), 1u);
    EXPECT_EQ(fakeWindow.errorBoxes[0], "Error: Failed to allocate buffer ");

    std::string text = systemText(kFileNotFound);
    setLastErrorCode(kFileNotFound);
    reportFatalError("Error: Failed creating main window : ");
    ASSERT_EQ(fakeWindow.errorBoxes.size(), 2u);
    // The box text drops the two characters of the system's line end.
    EXPECT_EQ(fakeWindow.errorBoxes[1], "Error: Failed creating main window : " + text.substr(0, text.size() - 2));
    EXPECT_TRUE(fakeWindow.pane.empty());
}
