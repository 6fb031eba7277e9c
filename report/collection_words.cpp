#include "report/collection_words.h"

#include "report/report_log.h"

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

std::string collectedSetWords(const CollectedSet& set, const std::string& report) {
    if (!set.exportTried) {
        switch (set.checked.status) {
            case SetStatus::kNeedsRepair:
            case SetStatus::kFailed:
                return "Left as it was: its files are not at their sizes. Drop its folder on the window to repair it.";
            default:
                return "Left as it was: its files do not fit its title.";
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
            return "Left as it was: " + firstErrorOf(report);
        case CollectedAs::kRecordUnwritable:
            return "Failed: the export folder's record cannot be written: " + errorReason(done.errorCode);
        case CollectedAs::kFailed:
            break;
    }
    return "Failed: " + firstErrorOf(report);
}

const char* unidentifiedSetWords(SetStatus status) {
    switch (status) {
        case SetStatus::kAmbiguous:
            return "Left as it was: several titles fit it; drop its folder on the window to choose one.";
        case SetStatus::kUnreadable:
            return "Left as it was: its folder cannot be read.";
        default:
            return "Left as it was: no title fits it.";
    }
}
