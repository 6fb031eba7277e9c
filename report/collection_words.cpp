#include "report/collection_words.h"

#include "report/report_log.h"

namespace {

std::string withReason(const std::string& words, uint32_t code) {
    std::string reason = errorReason(code);
    return reason.empty() ? words : words + ": " + reason;
}

}  // namespace

std::string exportFailureWords(const KeptFault& failure) {
    if (!failure) return "the export failed";
    const RecordedEvent& event = *failure;
    const std::string& name = event.name;
    uint32_t code = event.errorCode;
    switch (event.kind) {
        case EventKind::kCannotOpenTrack:
            return withReason("cannot open '" + name + "'", code);
        case EventKind::kChangedSinceChecked:
            return "'" + name + "' changed since it was checked";
        case EventKind::kWritingFailed:
            return withReason("writing '" + name + "' failed", code);
        case EventKind::kCannotWriteSheet:
            return withReason("cannot write '" + name + "'", code);
        case EventKind::kCannotCreate:
            return withReason("cannot create '" + name + "'", code);
        case EventKind::kExportNeedsSizes:
            return "the files are not at their title's sizes";
        case EventKind::kWrongKindForSlot:
            return "'" + name + "' is no " + (event.numbers[0] != 0 ? "WAV" : "ISO") +
                   " track file; the files may not be in track order";
        case EventKind::kAudioOffsetUnverified:
            return "the audio tracks match no redump dump at one read offset";
        case EventKind::kExportPathTooLong:
            return "the path '" + name + event.other + "' is too long";
        case EventKind::kChdPathTooLong:
            return "the path '" + name + "' is too long";
        case EventKind::kCannotTellWhetherExists:
            return withReason("cannot tell whether '" + name + "' exists", code);
        case EventKind::kExistsAlready:
            return "'" + name + "' exists already";
        case EventKind::kSheetOfAnother:
            return "'" + name + "' names files this export does not write";
        case EventKind::kCannotPutInPlace:
            return withReason("cannot put '" + name + "' in its place", code);
        case EventKind::kCannotMakeWorkFolder:
            return withReason("cannot make a work folder in '" + name + "'", code);
        case EventKind::kCannotWriteIntoWorkFolder:
            return withReason("cannot write into '" + name + "'", code);
        case EventKind::kCannotMakeExportFolder:
            return withReason("cannot make the folder '" + name + "'", code);
        case EventKind::kExportStopped:
            return "stopped as asked before its end";
        case EventKind::kChdmanCouldNotRun:
            return withReason("chdman could not be run", code);
        case EventKind::kChdmanFailed:
            return "chdman ended with code " + std::to_string(static_cast<int32_t>(event.numbers[1]));
        default:
            return "the export failed";
    }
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
            return "Left as it was: " + exportFailureWords(done.outcome.failure);
        case CollectedAs::kRecordUnwritable:
            return "Failed: the export folder's record cannot be written: " + errorReason(done.errorCode);
        case CollectedAs::kFailed:
            break;
    }
    return "Failed: " + exportFailureWords(done.outcome.failure);
}
