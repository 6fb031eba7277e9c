#include "work/set_work.h"

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "decode/compressed_tracks.h"
#include "repair/repair_run.h"
#include "repair/wave_track_check.h"
#include "scan/size_comparison.h"
#include "scan/track_kind.h"

namespace {

std::vector<TrackCheck> trackChecks(const SetListing& set, int row) {
    const TrackSpec* slots = titleTable[row].tracks;
    std::vector<TrackCheck> tracks;
    for (uint32_t k = 0; k < set.count; ++k) {
        uint64_t size = set.files[k].size, expected = slots[k].byteSize;
        TrackState state = size == expected  ? TrackState::kOk
                           : size < expected ? TrackState::kSmaller
                                             : TrackState::kLarger;
        tracks.push_back(TrackCheck{set.files[k].name, size, expected, state, TrackAction::kNotReached, 0, TrackFault::kNone});
    }
    return tracks;
}

// The WAV tracks at their size that are not yet their track: audio behind
// other chunks, or no CD audio at all. A check says so; only the sizes
// would let such a set pass.
void inspectWaves(const RunContext& run, const SetListing& set, int row, std::vector<TrackCheck>* tracks,
                  SetFindings* findings) {
    const TrackSpec* slots = titleTable[row].tracks;
    for (uint32_t k = 0; k < set.count; ++k) {
        const TrackFile& file = set.files[k];
        bool waveAtSize = slots[k].isAudio != 0 && file.size == slots[k].byteSize &&
                          trackKindOf(file.name) == TrackKind::kWave;
        if (!waveAtSize) continue;
        WaveForm form = inspectWaveTrack(run, set.folder, file.name);
        if (form == WaveForm::kCanonical) continue;
        if (form == WaveForm::kOtherLayout) {
            run.tell(event::OtherLayoutAtSize{file.name});
            ++findings->otherLayout;
        } else {
            ++findings->notCdAudio;
        }
        if (tracks != nullptr) {
            (*tracks)[k].state = form == WaveForm::kOtherLayout ? TrackState::kOtherLayout : TrackState::kNotCdAudio;
        }
    }
}

}  // namespace

SetResult checkSet(const RunContext& run, int row, const char* folder, SetListing* listing) {
    SetResult result{SetStatus::kFailed, SetFindings{}, {}, 0, false, "", ""};
    SetFindings& findings = result.findings;
    findings.trackCount = summarizeTitle(row).trackCount;
    SetListing listed;
    if (listing == nullptr) listed = listTrackFiles(run, folder, compressedTracks());
    SetListing& set = listing != nullptr ? *listing : listed;
    run.events.scanned(set, row);
    ScanOutcome outcome = compareWithTitle(set, row);
    if (outcome == ScanOutcome::kFailed) {
        result.status = SetStatus::kUnreadable;
        return result;
    }
    if (outcome == ScanOutcome::kSetUnfit) {
        result.status = SetStatus::kUnfit;
        findings.otherTrackCount = set.count != findings.trackCount;
        return result;
    }
    result.tracks = trackChecks(set, row);
    findings.wrongSizes = wrongSizeCount(set, row);
    inspectWaves(run, set, row, &result.tracks, &findings);
    bool right = findings.wrongSizes == 0 && findings.otherLayout == 0;
    result.status = right ? SetStatus::kExact : SetStatus::kNeedsRepair;
    if (findings.notCdAudio > 0) result.status = SetStatus::kUnfit;
    return result;
}

SetResult repairSet(const RunContext& run, int row, SetListing* set, const SetOptions& options) {
    SetResult result{SetStatus::kFailed, SetFindings{}, trackChecks(*set, row), 0, false, "", ""};
    SetFindings& findings = result.findings;
    findings.trackCount = summarizeTitle(row).trackCount;
    findings.wrongSizes = wrongSizeCount(*set, row);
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
    }
    findings.failures = repaired.failures;
    if (repaired.stopped) {
        findings.stopped = true;
        findings.changed = repaired.changedFiles || decoded.decoded > 0;
        result.status = findings.failures > 0 ? SetStatus::kFailed : SetStatus::kNeedsRepair;
        return result;
    }
    // The repair leaves a WAV file of the right size as it is unless its
    // audio only stands behind other chunks; one that is no CD audio is
    // still no track.
    if (findings.failures == 0) {
        SetFindings after{};
        UnheardEvents unheard;
        inspectWaves(RunContext{run.system, unheard}, *set, row, nullptr, &after);
        if (after.notCdAudio > 0 || after.otherLayout > 0) {
            findings.notCdAudio = after.notCdAudio + after.otherLayout;
            result.status = SetStatus::kUnfit;
            return result;
        }
    }
    if (findings.failures > 0) return result;
    findings.changed = repaired.changedFiles || decoded.decoded > 0;
    result.status = findings.changed ? SetStatus::kRepaired : SetStatus::kExact;
    result.reportedSuccess = repaired.reportedSuccess;
    result.sheetName = repaired.sheetName;
    result.sheetPath = set->folder + repaired.sheetName;
    return result;
}

SetResult workOnSet(const RunContext& run, const SetJob& job) {
    if (job.options.work == SetWork::kCheck) return checkSet(run, job.titleRow, job.folder, job.listing);
    SetListing listed;
    if (job.listing == nullptr) listed = listTrackFiles(run, job.folder, compressedTracks());
    SetListing* set = job.listing != nullptr ? job.listing : &listed;
    run.events.scanned(*set, job.titleRow);
    ScanOutcome outcome = compareWithTitle(*set, job.titleRow);
    if (outcome == ScanOutcome::kFailed || outcome == ScanOutcome::kSetUnfit) {
        SetResult result{outcome == ScanOutcome::kFailed ? SetStatus::kUnreadable : SetStatus::kUnfit, SetFindings{},
                         {}, 0, false, "", ""};
        result.findings.trackCount = summarizeTitle(job.titleRow).trackCount;
        result.findings.otherTrackCount = set->count != result.findings.trackCount;
        return result;
    }
    return repairSet(run, job.titleRow, set, job.options);
}
