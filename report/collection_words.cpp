#include "report/collection_words.h"

#include "report/report_log.h"
#include "report/report_presenter.h"

namespace {

// The first error a report told, without its "Error:" and tab, its lines
// (each begun with a TAB) joined into one; empty for none.
std::string firstErrorOf(const std::string& report) {
    size_t at = report.find("Error:\t");
    if (at == std::string::npos) return "";
    // A long error goes on in lines begun with a TAB: one line a set holds it whole.
    std::string words;
    for (size_t start = at + 7;;) {
        size_t end = report.find("\r\n", start);
        words += report.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos || report.compare(end + 2, 1, "\t") != 0) return words;
        words += ' ';
        start = end + 3;
    }
}

}  // namespace

std::string exportFailureWords(const KeptFault& failure, Controls controls) {
    // The words are the report's own, as it told the failure.
    std::string words;
    if (failure) {
        TextReport report;
        ReportPresenter presenter(controls, report);
        presenter.tell(*failure);
        words = firstErrorOf(report.text());
    }
    return words.empty() ? "The export failed." : words;
}

std::string collectedSetWords(const LibrarySet& set) {
    if (!set.readable) return "Left as it was: its folder cannot be read.";
    if (set.stopped) return kLibrarySetStopped;
    if (!set.exportTried) {
        switch (set.set.status) {
            case SetStatus::kAmbiguous:
                return "Left as it was: several titles fit it; drop its folder on the window to choose one.";
            case SetStatus::kUnreadable:
                return "Left as it was: its folder cannot be read.";
            case SetStatus::kNeedsRepair:
            case SetStatus::kNeedsDecoding:
            case SetStatus::kLayout:
            case SetStatus::kFailed:
                return "Left as it was: its files are not at their sizes. Drop its folder on the window to repair it.";
            case SetStatus::kUndecodable:
                return "Left as it was: a track of it cannot be decoded.";
            case SetStatus::kFormat:
                return "Left as it was: a WAV file of it holds no CD audio.";
            case SetStatus::kBusy:
                return "Left as it was: another program holds one of its files; try again once that program "
                       "has let it go.";
            default:
                return set.row >= 0 ? "Left as it was: its files do not fit its title." : "Left as it was: no title fits it.";
        }
    }
    const CollectionExport& done = set.exported;
    switch (done.as) {
        case CollectedAs::kExported:
            return "Exported to " + done.outcome.place;
        case CollectedAs::kAlreadyThere:
            return "Exported before: its files there are as they were written.";
        case CollectedAs::kChangedSince:
            return "Left as it was: its exported files changed since they were written.";
        case CollectedAs::kSetChangedSince:
            return "Left as it was: its files changed since it was exported.";
        case CollectedAs::kNameTaken:
            return "Left as it was: the export of " + done.otherSet + " has its name.";
        case CollectedAs::kExistsAlready:
            return "Left as it was: files of its name that no export of Trackmend wrote are there.";
        case CollectedAs::kRefused:
            return "Left as it was: " + exportFailureWords(done.outcome.failure, Controls::kWindow);
        case CollectedAs::kRecordUnwritable:
            return "Failed: the export folder's record cannot be written: " + errorReason(done.errorCode);
        case CollectedAs::kBusy:
            return "Left as it was: " + exportFailureWords(done.outcome.failure, Controls::kWindow);
        case CollectedAs::kFailed:
            break;
    }
    return "Failed: " + exportFailureWords(done.outcome.failure, Controls::kWindow);
}

std::string checkedSetWords(const LibrarySet& set) {
    if (!set.readable) return "Its folder cannot be read.";
    if (set.stopped) return "Stopped as asked: the files of its track that was under way are as they were.";
    switch (set.set.status) {
        case SetStatus::kExact:
            return "At its sizes: every track is its title's.";
        case SetStatus::kRepaired:
            return "Repaired: every track is at its size, and the sheet is written.";
        case SetStatus::kNeedsRepair:
            return "Needs a repair: its files are not at their sizes.";
        case SetStatus::kNeedsDecoding:
            return "Needs a repair: its compressed tracks are to be decoded into WAV files.";
        case SetStatus::kLayout:
            return "Needs a repair: a WAV file of it holds its audio behind other chunks.";
        case SetStatus::kFailed:
            return "The repair failed: drop its folder on the window to see why.";
        case SetStatus::kUndecodable:
            return "A track of it cannot be decoded: a repair cannot help it.";
        case SetStatus::kFormat:
            return "A WAV file of it holds no CD audio: a repair cannot help it.";
        case SetStatus::kAmbiguous:
            return "Several titles fit it; drop its folder on the window to choose one.";
        case SetStatus::kUnreadable:
            return "Its folder cannot be read.";
        case SetStatus::kBusy:
            return set.set.findings.held > 0 ? "Another program holds one of its files: it was left as it was."
                                             : "Another run is working on it: it was left as it was.";
        case SetStatus::kUnfit:
        case SetStatus::kUnknown:
            break;
    }
    return set.row >= 0 ? "Its files do not fit its title." : "No title fits it.";
}
