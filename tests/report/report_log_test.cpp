// The report's lines as every text of both programs is written: numbers in
// groups, the system's reason after an error, a text too long for its buffer.
#include <gtest/gtest.h>

#include <string>

#include "core/limits.h"
#include "platform/errors.h"
#include "report/grouped_number.h"
#include "report/report_log.h"
#include "support/fake_system.h"

#ifdef _WIN32
constexpr uint32_t kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND
#else
#include <cerrno>
constexpr uint32_t kFileNotFound = ENOENT;
#endif

// The values lie on both sides of each new comma, such as 999 and 1,000. The largest 32-bit value
// needs 13 characters and the terminator, the most a buffer must hold.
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
        char text[kGroupedNumberSize];
        formatGrouped(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST(ReportLog, AppendsInCallOrder) {
    TextReport report;
    appendReport(report, "File:\t%s\r\n", "Track-01.wav");
    appendReport(report, "Size Match:\tOK\r\n\r\n");
    EXPECT_EQ(report.text(), "File:\tTrack-01.wav\r\nSize Match:\tOK\r\n\r\n");
}

TEST(ReportLog, ErrorWithoutSystemTextTurnsTheClosingColonIntoTheLineEnd) {
    TextReport report;
    // Code 0 means there is no system reason: the closing colon and space are replaced by the line
    // end, while the space before the colon stays.
    reportErrorCode(report, 0, "Error: Write operation failed : ");
    EXPECT_EQ(report.text(), "Error: Write operation failed \r\n");
}

TEST(ReportLog, ErrorWithSystemTextEndsInTheSystemsOwnLineEnd) {
    std::string text = systemText(kFileNotFound);
    // Guards the substr below, which would throw on a text shorter than two characters, and asks
    // for a reason before the line end.
    ASSERT_GE(text.size(), 3u);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    TextReport report;
    reportErrorCode(report, kFileNotFound, "Error:\tCannot open for updating : ");
    EXPECT_EQ(report.text(), "Error:\tCannot open for updating : " + text);
}

// Arguments must go through formatting once only. A second pass would take the %s, %d and %n of a
// folder's name for conversions and look for arguments that were never passed.
TEST(ReportLog, PercentSignsInArgumentsAreShownAsPassed) {
    TextReport report;
    reportErrorCode(report, 0, "Error: Can't set current directory to '%s' : ", "C:\\100%s %d %n\\");
    appendReport(report, "Working Folder: %s\r\n", "/sets/120%/");
    EXPECT_EQ(report.text(),
              "Error: Can't set current directory to 'C:\\100%s %d %n\\' \r\n"
              "Working Folder: /sets/120%/\r\n");
}

TEST(ReportLog, OverlongTextsAreCutInsideTheBufferAndKeepTheirLineEnd) {
    std::string name(3000, 'x');
    TextReport report;
    appendReport(report, "File:\t%s\r\n", name.c_str());
    // One byte of the buffer belongs to the terminator.
    ASSERT_EQ(report.text().size(), static_cast<size_t>(kMessageBufferSize - 1));
    EXPECT_EQ(report.text().substr(0, 6), "File:\t");
    EXPECT_EQ(report.text().substr(report.text().size() - 3), "x\r\n");

    TextReport error;
    // The name alone fills the buffer, so the rest of the sentence and the system's reason are
    // both lost; only the line end is kept.
    reportErrorCode(error, kFileNotFound, "Error: Cannot open '%s' file for writing : ", name.c_str());
    ASSERT_EQ(error.text().size(), static_cast<size_t>(kMessageBufferSize - 1));
    EXPECT_EQ(error.text().substr(error.text().size() - 3), "x\r\n");
}
