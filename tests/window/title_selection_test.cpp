#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "report/scan_report.h"
#include "shell/window_commands.h"
#include "support/fake_window.h"
#include "support/report_texts.h"

namespace {

class TitleSelection : public ::testing::Test {
protected:
    void SetUp() override {
        appState = AppState{};
        resetFakeWindow();
    }

    // The pane is returned as it stands after the command, so an ignored choice gives back the
    // text that was there before.
    std::string choose(int row) {
        fakeWindow.selectedIndex = row;
        showTitleSpecification(nullptr);
        return fakeWindow.pane;
    }
};

int firstRowWithTracks(uint32_t count) {
    for (int row = 0; row < kTitleCount; ++row) {
        if (summarizeTitle(row).trackCount == count) return row;
    }
    return -1;
}

}  // namespace

TEST_F(TitleSelection, SingleDataTrackTitleGivesTheWholeSpecificationText) {
    EXPECT_EQ(choose(26), kBikiniGirlsTrackList);
    EXPECT_EQ(appState.selectedTitle, 26);
    EXPECT_EQ(summarizeTitle(appState.selectedTitle).trackCount, 1u);
    EXPECT_EQ(summarizeTitle(appState.selectedTitle).totalSize, 9205760u);
    EXPECT_EQ(fakeWindow.paneReplacements, 1);
}

TEST_F(TitleSelection, DataFirstTitleListsIsoThenWavLinesWithTwoDigitNumbers) {
    // The total is the sum of the ten sizes below it. Track-01 is 718 sectors of 2,048 bytes;
    // Track-02 is 1,170 raw sectors of 2,352 bytes plus 44 bytes of WAV header.
    EXPECT_EQ(choose(173),
              "    --------------------- Specifications ---------------------\r\n"
              "Game Title:\tImplode (U)\r\n"
              "Total Image Size:\t299,977,292 bytes (ISO/2048+WAV)\r\n"
              "Total Track Files:\t10\r\n"
              "\r\n"
              "Track-01.iso\t1,470,464 bytes\r\n"
              "Track-02.wav\t2,751,884 bytes\r\n"
              "Track-03.wav\t38,455,244 bytes\r\n"
              "Track-04.wav\t39,062,060 bytes\r\n"
              "Track-05.wav\t39,640,652 bytes\r\n"
              "Track-06.wav\t38,455,244 bytes\r\n"
              "Track-07.wav\t39,513,644 bytes\r\n"
              "Track-08.wav\t31,714,412 bytes\r\n"
              "Track-09.wav\t35,632,844 bytes\r\n"
              "Track-10.wav\t33,280,844 bytes\r\n");
    EXPECT_EQ(summarizeTitle(appState.selectedTitle).trackCount, 10u);
}

TEST_F(TitleSelection, AllAudioTitleAndNinetyNineTrackTitle) {
    std::string allAudio = choose(300);
    EXPECT_NE(allAudio.find("Track-01.wav\t128,595,644 bytes\r\nTrack-02.wav\t14,676,524 bytes\r\n"
                            "Track-03.wav\t31,340,444 bytes\r\n"),
              std::string::npos);
    EXPECT_EQ(allAudio.find(".iso"), std::string::npos);

    int row = firstRowWithTracks(99);
    // Stops here when no title has 99 tracks: a row of -1 is ignored, and the checks below would
    // then read the previous title's text.
    ASSERT_GE(row, 0);
    std::string longest = choose(row);
    // The match ends at the dot, so the first track may be data or audio.
    EXPECT_NE(longest.find("Total Track Files:\t99\r\n\r\nTrack-01."), std::string::npos);
    EXPECT_NE(longest.find("\r\nTrack-99."), std::string::npos);
    EXPECT_EQ(longest.find("Track-100"), std::string::npos);
    // Strictly less, because size() leaves out the terminating null.
    EXPECT_LT(longest.size(), static_cast<size_t>(kReportBufferSize));
    EXPECT_EQ(summarizeTitle(appState.selectedTitle).trackCount, 99u);
}

TEST_F(TitleSelection, EveryChoiceTurnsRepairOffAndBrowseOnAndReplacesThePane) {
    // Repair and the pane start out contrary to the expected result, so a command that did nothing
    // would fail.
    fakeWindow.buttons[Button::kRepair] = true;
    fakeWindow.pane = "an earlier scan report\r\n";
    choose(173);
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
    EXPECT_TRUE(buttonEnabled(Button::kBrowse));
    EXPECT_EQ(fakeWindow.pane.find("an earlier"), std::string::npos);

    // Choosing the title already shown still does the full work, hence a second replacement.
    fakeWindow.buttons[Button::kRepair] = true;
    std::string again = choose(173);
    EXPECT_FALSE(buttonEnabled(Button::kRepair));
    EXPECT_EQ(fakeWindow.paneReplacements, 2);
}

TEST_F(TitleSelection, TitleWithPercentSignIsShownAsStored) {
    int row = -1;
    for (int i = 0; i < kTitleCount && row < 0; ++i) {
        if (std::string(titleOf(i)).find('%') != std::string::npos) row = i;
    }
    ASSERT_GE(row, 0);
    // If the title were used as a printf format, the percent sign and what follows it would be
    // read as a conversion and the text would change.
    EXPECT_NE(choose(row).find("Game Title:\tAsuka 120% Maxima Burning Fest (J)\r\n"), std::string::npos);
}

TEST_F(TitleSelection, NoSelectionOrAnIndexOutsideTheTableIsIgnored) {
    choose(26);
    // No selection, the first index past the end, and one far beyond it.
    for (int index : {-1, kTitleCount, 100000}) {
        fakeWindow.pane = "kept";
        // Set again in each round, since an accepted choice would turn it off and so give itself
        // away.
        fakeWindow.buttons[Button::kRepair] = true;
        choose(index);
        EXPECT_EQ(fakeWindow.pane, "kept");
        EXPECT_EQ(appState.selectedTitle, 26);
        EXPECT_EQ(summarizeTitle(appState.selectedTitle).trackCount, 1u);
        EXPECT_TRUE(buttonEnabled(Button::kRepair));
    }
}

// Another title chosen while a scan's report is shown asks first; a no
// keeps the report and shows its title in the list again.
TEST_F(TitleSelection, AnotherTitleAsksBeforeTheReportIsLost) {
    choose(26);
    appState.reportShown = true;
    fakeWindow.pane = "a scan's report";
    fakeWindow.answerYes = false;
    fakeWindow.selectedIndex = 173;
    showTitleSpecification(nullptr);
    ASSERT_EQ(fakeWindow.questions.size(), 1u);
    EXPECT_EQ(fakeWindow.questions[0], "Show another title? The report in the window will be lost.");
    EXPECT_EQ(fakeWindow.pane, "a scan's report");
    // The list had already moved to 173 when the command ran, so a refusal has to move it back to
    // agree with selectedTitle.
    EXPECT_EQ(fakeWindow.selectedIndex, 26);
    EXPECT_EQ(appState.selectedTitle, 26);

    fakeWindow.answerYes = true;
    fakeWindow.selectedIndex = 173;
    showTitleSpecification(nullptr);
    EXPECT_EQ(appState.selectedTitle, 173);
    EXPECT_FALSE(appState.reportShown);
    EXPECT_EQ(fakeWindow.pane.find("Game Title:\tImplode (U)"), fakeWindow.pane.find("Game Title:"));
    // With the title's track list alone nothing is asked.
    fakeWindow.selectedIndex = 26;
    showTitleSpecification(nullptr);
    // One question from the refusal and one from the acceptance; the third choice adds none.
    EXPECT_EQ(fakeWindow.questions.size(), 2u);
}

namespace {

// Keys typed in the title list a tenth of a second apart, from now on.
uint32_t typedAt = 100000;

void typeInList(const std::string& keys) {
    for (char key : keys) {
        EXPECT_TRUE(typeInTitleList(nullptr, key, typedAt)) << key;
        typedAt += 100;
    }
}

}  // namespace

// Typing in the list finds a title by every character typed, in any letter
// case, among the titles `trackmend titles TEXT` lists: one that begins
// with the text first, then one with a word that begins with it (Manji
// before Bomberman), then any. Each is chosen as it is found, the list and
// its order kept.
TEST_F(TitleSelection, TypingChoosesTheTitleTheTextMeans) {
    struct Case {
        const char* typed;
        std::vector<int> rows;  // after each key
    } cases[] = {
        {"implode", {171, 172, 173, 173, 173, 173, 173}},
        {"IMPLODE", {171, 172, 173, 173, 173, 173, 173}},
        {"FANTASY", {109, 111, 114, 114, 114, 114, 114}},  // F1 Circus, Faceball, Fantasy Star Soldier
        {"fantasy v", {109, 111, 114, 114, 114, 114, 114, 114, 210}},  // ... Cosmic Fantasy Visual Shuu
        {"antasy", {4, 10, 61, 61, 61, 61}},                 // A. III, Ane-San, Cosmic Fantasy
        {"man", {227, 227, 434}},                            // Macross 2036, Tengai Makyou II - Manji Maru
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typedAt += 5000;  // a pause: a new text
        std::vector<int> rows;
        for (char key : std::string(c.typed)) {
            typeInList(std::string(1, key));
            rows.push_back(appState.selectedTitle);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(fakeWindow.selectedIndex, c.rows.back());
        TextReport trackList;
        reportTitleTrackList(c.rows.back(), trackList);
        EXPECT_EQ(fakeWindow.pane, trackList.text());
    }
    EXPECT_TRUE(fakeWindow.questions.empty());
    // Backspace takes a key back; a key no title then holds is not taken,
    // and the text goes on without it; a pause starts a new text.
    typedAt += 5000;
    typeInList("imp");
    typeInList("\b");
    EXPECT_EQ(appState.selectedTitle, 172);
    EXPECT_FALSE(typeInTitleList(nullptr, 'q', typedAt));
    EXPECT_EQ(appState.selectedTitle, 172);
    typeInList("p");
    EXPECT_EQ(appState.selectedTitle, 173);
    typedAt += kTypingPauseMilliseconds + 1;
    typeInList("b");
    EXPECT_EQ(appState.selectedTitle, 17);  // BABEL (J), the first B
}

// Over a report, typing moves the list's selection without a question; the
// question comes once, when the typing ends, and only for another title.
TEST_F(TitleSelection, OverAReportTheQuestionComesOnceWhenTheTypingEnds) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        choose(26);
        appState.reportShown = true;
        fakeWindow.pane = "a scan's report";
        fakeWindow.questions.clear();
        fakeWindow.answerYes = yes;
        typedAt += 5000;
        typeInList("implode");
        EXPECT_TRUE(fakeWindow.questions.empty());
        EXPECT_EQ(fakeWindow.selectedIndex, 173);
        EXPECT_EQ(appState.selectedTitle, 26);
        EXPECT_EQ(fakeWindow.pane, "a scan's report");
        endTitleTyping(nullptr);
        EXPECT_EQ(fakeWindow.questions, std::vector<std::string>{"Show another title? The report in the window will "
                                                                 "be lost."});
        EXPECT_EQ(appState.selectedTitle, yes ? 173 : 26);
        EXPECT_EQ(fakeWindow.selectedIndex, yes ? 173 : 26);
        EXPECT_EQ(fakeWindow.pane.find("Game Title:\tImplode (U)") != std::string::npos, yes);
        endTitleTyping(nullptr);  // ended already: nothing more
        EXPECT_EQ(fakeWindow.questions.size(), 1u);
    }
    // Typed back to the report's own title: nothing is asked and the report stays.
    choose(26);
    appState.reportShown = true;
    fakeWindow.pane = "a scan's report";
    fakeWindow.questions.clear();
    typedAt += 5000;
    typeInList("bikini");
    endTitleTyping(nullptr);
    EXPECT_TRUE(fakeWindow.questions.empty());
    EXPECT_EQ(fakeWindow.pane, "a scan's report");
    EXPECT_EQ(fakeWindow.selectedIndex, 26);
}
