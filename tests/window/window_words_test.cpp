// Every text the window shows of its own flows as the pane or a box wraps
// it: a line break parts paragraphs and lines of a label and its value,
// never a sentence. The texts the window keeps as it first had them (the
// limit's abort message, the wave format warning, the scan's verdicts and
// warnings) keep their breaks; the test shows that it finds them there.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/text_format.h"
#include "report/collection_words.h"
#include "report/report_presenter.h"
#include "report/scan_report.h"
#include "shell/window_commands.h"
#include "shell/window_texts.h"
#include "support/fake_settings.h"
#include "support/fake_window.h"
#include "support/temporary_folder.h"
#include "support/title_sets.h"

namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// The lines around each CR LF where the line after it goes on with the
// sentence before it: it starts (past its tabs) with a small letter, or
// the line before ends in a comma, or in a word with a quote, a bracket or
// a digit after the break.
std::vector<std::string> breaksInsideSentences(const std::string& text) {
    std::vector<std::string> found;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
        size_t lineStart = text.rfind("\r\n", at == 0 ? 0 : at - 1);
        lineStart = lineStart == std::string::npos || lineStart >= at ? 0 : lineStart + 2;
        size_t next = text.find_first_not_of('\t', at + 2);
        if (at == lineStart || next == std::string::npos || text.compare(next, 2, "\r\n") == 0 ||
            text[next] == '\r') {
            continue;
        }
        char before = text[at - 1], after = text[next];
        bool goesOn = isLower(after) || before == ',' || before == ';' ||
                      (isLower(before) && (after == '"' || after == '(' || (after >= '0' && after <= '9')));
        if (goesOn) found.push_back(text.substr(lineStart, at - lineStart) + " | " + text.substr(next, 20));
    }
    return found;
}

std::string told(const Event& event) {
    TextReport report;
    ReportPresenter presenter(Controls::kWindow, report);
    presenter.tell(event);
    return report.text();
}

// Whatever the event's numbers mean, these keep each text's words: a step
// of chdman, an exit code, a count.
Event eventOf(EventKind kind, const DecodeFault* fault) {
    Event event{kind, "Track-02.wav", "Track-02.wav", {1, 2, 3}, static_cast<uint32_t>(EACCES), fault};
    if (kind == EventKind::kChdmanSaid) event.name = "\tThe last line chdman wrote.\r\n";
    return event;
}

}  // namespace

TEST(WindowWords, NoTextOfTheWindowsOwnBreaksASentence) {
    std::vector<std::pair<std::string, std::string>> texts;  // what, the text
    // Every event in the window's words, with every reason a decoder gives.
    for (int kind = 0; kind <= static_cast<int>(EventKind::kWaitingForAnotherRun); ++kind) {
        EventKind eventKind = static_cast<EventKind>(kind);
        if (eventKind == EventKind::kWaveResizeRefused || eventKind == EventKind::kWaveFormatWarning) continue;
        for (int faultKind = 0; faultKind <= static_cast<int>(DecodeFaultKind::kChangedMeanwhile); ++faultKind) {
            DecodeFault fault;
            fault.kind = static_cast<DecodeFaultKind>(faultKind);
            fault.delivered = 1059887;
            fault.promised = 1769292;
            fault.rate = 48000;
            fault.bits = 24;
            fault.channels = 1;
            std::snprintf(fault.detail, sizeof fault.detail, "libFLAC.so.12");
            std::snprintf(fault.package, sizeof fault.package, "libflac12");
            texts.emplace_back("event " + std::to_string(kind) + ", fault " + std::to_string(faultKind),
                               told(eventOf(eventKind, &fault)));
        }
    }
    // A scan that ends before the size comparison, in its own words.
    for (ListingError error : {ListingError::kNoRoom, ListingError::kNameLost, ListingError::kNotAFile,
                               ListingError::kStopped}) {
        SetListing set;
        set.folder = "/sets/Implode/";
        set.error = error;
        set.errorCode = EACCES;
        set.entryName = "Track-02.wav";
        set.entryKind = FileKind::kPipe;
        TextReport report;
        reportScan(set, 173, Controls::kWindow, report);
        texts.emplace_back("a scan ended: " + std::to_string(static_cast<int>(error)), report.text());
    }
    // What a library's export says of each set and of the whole.
    char text[kMessageBufferSize];
    formatText(text, sizeof text, kLibraryFound, "/sets/", 3u);
    texts.emplace_back("a library found", text);
    auto setLine = [&](const LibrarySet& set, const std::string& what) {
        formatText(text, sizeof text, kLibrarySetLine, "/sets/Implode/", "Implode (U)", collectedSetWords(set).c_str());
        texts.emplace_back("a library's set, " + what, text);
    };
    for (int as = 0; as <= static_cast<int>(CollectedAs::kRecordUnwritable); ++as) {
        LibrarySet set;
        set.row = 173;
        set.exportTried = true;
        set.exported.as = static_cast<CollectedAs>(as);
        set.exported.otherSet = "/sets/Other/";
        set.exported.errorCode = EACCES;
        setLine(set, "exported as " + std::to_string(as));
    }
    for (int status = 0; status <= static_cast<int>(SetStatus::kBusy); ++status) {
        LibrarySet set;
        set.set.status = static_cast<SetStatus>(status);
        setLine(set, "left as " + std::to_string(status));
    }
    for (int status = 0; status <= static_cast<int>(SetStatus::kBusy); ++status) {
        LibrarySet set;
        set.set.status = static_cast<SetStatus>(status);
        texts.emplace_back("a library's set checked, " + std::to_string(status), checkedSetWords(set));
    }
    formatText(text, sizeof text, kLibraryChecked, 3u, 1u, 1u, 0u, 1u);
    texts.emplace_back("a library checked", text);
    formatText(text, sizeof text, kLibraryRepaired, 3u, 1u, 1u, 0u, 1u);
    texts.emplace_back("a library repaired", text);
    formatText(text, sizeof text, kLibrarySummary, 3u, 1u, 0u, 2u, 0u);
    texts.emplace_back("a library's summary", text);
    texts.emplace_back("a library stopped", kLibraryStopped);
    formatText(text, sizeof text, kLibraryRecordUnreadable, "/out/trackmend-exports.tsv");
    texts.emplace_back("a library's record", text);
    // The window's own questions and words.
    const char* const own[] = {kPathTooLong,          kPathNameLost,          kRepairPathTooLong,
                               kChooseTheTitle,       kOtherTitleFits,        kReportLostQuestion,
                               kCloseQuestion,        kRepairAnywayQuestion,  kNotRepairedAsChosen,  kBusy,
                               kReplaceQuestion,      kKeptAsChosen,          kExportFolderEmpty,
                               kExportFolderNotWhole, kExportFolderIsAFile,   kExportFolderNowhere,
                               kExportFolderNotWritable, kExportFolderUnusable, kChdmanMissing,
                               kStopQuestion,         kStopAndCloseQuestion,  kOpenFolderTitle,
                               kDatDialogTitle,       kDatUnusable,           kVerifyHeading,
                               kVerifyTrack,          kVerifyVerdict,         kVerifyNeedsExact,
                               kVerifyLibraryHeading, kVerifyLibrarySummary};
    for (const char* words : own) texts.emplace_back(words, words);

    for (const auto& [what, words] : texts) {
        EXPECT_EQ(breaksInsideSentences(words), std::vector<std::string>{}) << what << ":\n" << words;
    }
    // The texts kept as they were do break sentences, and are found to.
    TextReport refused;
    ReportPresenter presenter(Controls::kWindow, refused);
    presenter.tell(Event{EventKind::kWaveResizeRefused, nullptr, nullptr, {529200, 705600, 5}});
    presenter.tell(Event{EventKind::kWaveFormatWarning});
    EXPECT_EQ(breaksInsideSentences(refused.text()).size(), 12u) << refused.text();
}

// A scan's own verdict on tracks that cannot be decoded, and a compressed
// track's lines: its file's size, and what it decodes to where it does.
TEST(WindowWords, ACompressedTracksLinesGiveItsFileAndWhatItDecodesTo) {
    appState = AppState{};
    resetFakeWindow();
    fakeSettings.clear();
    TemporaryFolder folder;
    constexpr int kRow = 33;  // Bomberman '94 Taikenban (J): an audio track, then a data track
    writeTitleSet(folder, kRow);
    std::string flac = readBytes(std::string(TRACKMEND_ENCODED) + "/Track-01.flac");
    std::filesystem::remove(folder.file("Track-01.wav"));
    for (const std::string& bytes : {flac, std::string("fLaC")}) {
        writeBytes(folder.file("Track-01.flac"), bytes);
        appState.selectedTitle = kRow;
        fakeWindow.chosenPath = folder.file("Track-01.flac");
        scanTrackFolder(nullptr);
        std::string fileSize = std::to_string(bytes.size());
        if (bytes.size() > 999) fileSize.insert(fileSize.size() - 3, ",");
        if (bytes.size() > 999999) fileSize.insert(fileSize.size() - 7, ",");
        std::string lines = "File:\t\tTrack-01.flac\r\nFile Size:\t" + fileSize + " bytes\r\n" +
                            (bytes == flac ? "Decoded Size:\t7,072,044 bytes of WAV\r\n" : "") +
                            "Verified Size:\t7,077,212 bytes\r\n";
        EXPECT_NE(fakeWindow.pane.find(lines), std::string::npos) << fakeWindow.pane;
    }
    // The verdict on it is the scan's own (one of sizes that are wrong is kept as it was).
    EXPECT_EQ(breaksInsideSentences(fakeWindow.pane), std::vector<std::string>{}) << fakeWindow.pane;
    EXPECT_NE(fakeWindow.pane.find("1 compressed track(s) cannot be decoded, and a repair cannot help them: replace "
                                   "each with a whole file (or its WAV file) and scan the folder again.\r\n"),
              std::string::npos)
        << fakeWindow.pane;
    appState.scanned = OpenedSet{};
}
