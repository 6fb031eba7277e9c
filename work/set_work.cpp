#include "work/set_work.h"

#include "catalogue/title_summary.h"
#include "decode/compressed_tracks.h"
#include "repair/repair_run.h"
#include "scan/size_comparison.h"

SetResult repairSet(const RunContext& run, int row, SetListing* set, const SetOptions& options) {
    SetResult result{SetStatus::kFailed, SetFindings{}, {}, 0, false, "", ""};
    SetFindings& findings = result.findings;
    findings.trackCount = summarizeTitle(row).trackCount;
    findings.wrongSizes = wrongSizeCount(*set, row);
    const TrackSpec* slots = titleTable[row].tracks;
    for (uint32_t k = 0; k < set->count; ++k) {
        const TrackFile& file = set->files[k];
        result.tracks.push_back(TrackCheck{file.name, file.size, slots[k].byteSize, trackStateOf(file, slots[k]),
                                           TrackAction::kNotReached, 0, TrackFault::kNone, file.fault});
    }
    DecodeOutcome decoded = decodeCompressedTracks(run, set, row, options.limitBytes);
    if (decoded.failures > 0) {
        // Nothing more is changed; the report still ends with its summary.
        findings.undecodable = decoded.failures;
        run.tell(event::RepairFailed{decoded.failures});
        return result;
    }
    if (decoded.notReached > 0) {
        findings.stopped = true;
        findings.changed = decoded.decoded > 0;
        result.status = SetStatus::kNeedsRepair;
        run.tell(
            event::DecodingStopped{.decoded = decoded.decoded, .compressed = decoded.decoded + decoded.notReached});
        return result;
    }
    RepairRequest request{row, options.limitBytes, options.dataCuts, decoded.decoded > 0};
    RepairOutcome repaired = runRepair(run, request, *set);
    result.refusedDataCuts = repaired.refusedDataCuts;
    for (size_t k = 0; k < repaired.tracks.size() && k < result.tracks.size(); ++k) {
        result.tracks[k].action = repaired.tracks[k].action;
        result.tracks[k].errorCode = repaired.tracks[k].errorCode;
        result.tracks[k].fault = repaired.tracks[k].fault;
        findings.held += repaired.tracks[k].fault == TrackFault::kHeld ? 1 : 0;
    }
    findings.failures = repaired.failures;
    findings.changed = repaired.changedFiles || decoded.decoded > 0;
    if (repaired.stopped) {
        findings.stopped = true;
        result.status = findings.failures > 0 ? SetStatus::kFailed : SetStatus::kNeedsRepair;
        return result;
    }
    // Files another program held are all that failed: the set is busy, not
    // at fault, and the next repair finishes it.
    if (findings.failures > 0 && findings.failures == findings.held) result.status = SetStatus::kBusy;
    if (findings.failures > 0) return result;
    result.status = findings.changed ? SetStatus::kRepaired : SetStatus::kExact;
    result.reportedSuccess = repaired.reportedSuccess;
    result.sheetName = repaired.sheetName;
    result.sheetPath = set->folder + repaired.sheetName;
    return result;
}

namespace {

// A repair that stopped or failed part of the way changed some files: the
// next one starts from their sizes and forms as they are, not as the
// opening found them, or it would say it cut a file it only left as it was.
// A compressed track keeps the size it decodes to.
void takeFilesAsTheyAreNow(const SystemCalls& system, SetListing* set) {
    for (uint32_t k = 0; k < set->count; ++k) {
        TrackFile& file = set->files[k];
        if (file.length != TrackLength::kOfFile) continue;
        FileStatus status;
        if (system.fileStatus(set->pathOf(k).c_str(), &status) && status.kind == FileKind::kRegular) {
            file.size = status.size;
        }
        file.wave = WaveForm::kNotLooked;
    }
}

}  // namespace

SetResult repairOpenedSet(const RunContext& run, OpenedSet* set, const SetOptions& options) {
    if (!isRepairable(set->check.status)) return set->check;
    // A set opened to be looked at is locked for its change now, without a
    // wait: another run at work on it leaves it busy, and unchanged.
    if (!set->lock.held() && !set->lockedByTheCaller) {
        bool busy = false;
        set->lock = lockFolderForChange(run, set->listing().folder.c_str(), FolderChange::kSet, false, &busy);
        if (busy) {
            SetResult result = set->check;
            result.status = SetStatus::kBusy;
            return result;
        }
    }
    SetResult result = repairSet(run, set->row, &set->listing(), options);
    if (result.status != SetStatus::kRepaired && result.status != SetStatus::kExact) {
        takeFilesAsTheyAreNow(run.system, &set->listing());
    }
    return result;
}
