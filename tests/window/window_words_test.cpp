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
#include <utility>
#include <variant>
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

// Every kind of event, its facts as they come value-initialized (an empty
// name, zero numbers), and a decoder's fault of every kind where the event
// carries one.
template <size_t... kinds>
std::vector<Event> everyEvent(std::index_sequence<kinds...>) {
    std::vector<Event> events;
    auto add = [&events](Event event) {
        bool withFault = std::visit(
            [](auto& facts) {
                if constexpr (requires { facts.fault; }) return true;
                return false;
            },
            event);
        if (!withFault) {
            events.push_back(std::move(event));
            return;
        }
        for (int kind = 0; kind <= static_cast<int>(DecodeFaultKind::kChangedMeanwhile); ++kind) {
            std::visit(
                [kind](auto& facts) {
                    if constexpr (requires { facts.fault; }) {
                        facts.fault.kind = static_cast<DecodeFaultKind>(kind);
                        facts.fault.delivered = 1059887;
                        facts.fault.promised = 1769292;
                        facts.fault.rate = 48000;
                        facts.fault.bits = 24;
                        facts.fault.channels = 1;
                        std::snprintf(facts.fault.detail, sizeof facts.fault.detail, "libFLAC.so.12");
                        std::snprintf(facts.fault.package, sizeof facts.fault.package, "libflac12");
                    }
                },
                event);
            events.push_back(event);
        }
    };
    (add(Event(std::in_place_index<kinds>)), ...);
    return events;
}

}  // namespace

TEST(WindowWords, NoTextOfTheWindowsOwnBreaksASentence) {
    std::vector<std::pair<std::string, std::string>> texts;  // what, the text
    // Every event in the window's words, with every reason a decoder gives;
    // the two the window has kept as they were apart.
    std::vector<Event> events = everyEvent(std::make_index_sequence<std::variant_size_v<Event>>());
    for (size_t k = 0; k < events.size(); ++k) {
        const Event& event = events[k];
        if (std::holds_alternative<event::WaveResizeRefused>(event) ||
            std::holds_alternative<event::WaveFormatWarning>(event)) {
            continue;
        }
        texts.emplace_back("event " + std::to_string(event.index()) + " (" + std::to_string(k) + ")", told(event));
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
    presenter.tell(event::WaveResizeRefused{529200, 705600, 5});
    presenter.tell(event::WaveFormatWarning{});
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
