/*
 * Holds one set of track files against its title's slots in the title table, repairs it when
 * asked, and sums up the outcome as a status, a few words and an exit code. workOnSet first scans
 * the folder, or compares a listing made earlier, which leaves the files and their counts in the
 * shared appState; compareSizes and inspectWaves then read them from there. A check ends with
 * those two, while a repair goes on to decode compressed tracks, run the repair and inspect the
 * WAV files once more. The helpers therefore mean something only after a scan for the same row.
 */
#include "cli/commands/set_work.h"

#include <cstdio>

#include "catalogue/title_selection.h"
#include "catalogue/title_table.h"
#include "cli/arguments/options.h"
#include "cli/identify/folder_identity.h"
#include "cli/terminal_progress.h"
#include "core/app_state.h"
#include "decode/compressed_tracks.h"
#include "platform/text.h"
#include "repair/repair_run.h"
#include "repair/wave_track_check.h"
#include "report/report_log.h"
#include "report/text_format.h"
#include "scan/track_kind.h"
#include "scan/track_scan.h"

namespace {

// Each track's size against its slot's: the number that differ, and with
// details (for JSON, and only then: it costs a few allocations a track) each
// track's sizes.
uint32_t compareSizes(int row, nlohmann::json* details) {
    const TrackSpec* slots = titleTable[row].tracks;
    uint32_t wrong = 0;
    // File k is held against slot k, so the files must stand in track order. Stopping at the
    // shorter of the two counts keeps k inside both lists.
    for (uint32_t k = 0; k < appState.foundCount && k < appState.expectedTrackCount; ++k) {
        uint64_t size = appState.trackFiles[k].size, expected = slots[k].byteSize;
        wrong += size != expected ? 1 : 0;
        if (details == nullptr) continue;
        // Entry k of the array is track k, and inspectWaves relies on that when it changes a
        // status by index. A file of 1,000 bytes in a slot of 1,200 is "smaller".
        details->push_back({{"name", appState.trackFiles[k].name},
                            {"size", size},
                            {"expected", expected},
                            {"status", size == expected ? "ok" : size < expected ? "smaller" : "larger"}});
    }
    return wrong;
}

// Kept as two counts because a check treats them differently: another layout means the set needs a
// repair, no CD audio means it is unfit.
struct WaveForms {
    uint32_t otherLayout;
    uint32_t notCdAudio;
};

// The WAV tracks at their size that are not yet their track: audio behind
// other chunks, or no CD audio at all. A check says so; only the sizes
// would let such a set pass.
WaveForms inspectWaves(int row, nlohmann::json* details) {
    const TrackSpec* slots = titleTable[row].tracks;
    WaveForms forms{0, 0};
    for (uint32_t k = 0; k < appState.foundCount && k < appState.expectedTrackCount; ++k) {
        const TrackFile& file = appState.trackFiles[k];
        // Only a WAV file of the right size in an audio slot is opened. One of the wrong size is
        // already in compareSizes' count, so no track is counted by both.
        if (slots[k].isAudio == 0 || file.size != slots[k].byteSize || trackKindOf(file.name) != TrackKind::kWave) continue;
        WaveForm form = inspectWaveTrack(file.name, WaveProblems::kReported);
        if (form == WaveForm::kCanonical) continue;
        const char* status = "format";
        if (form == WaveForm::kOtherLayout) {
            appendReport("Warning:\t'%s' is at its size, but other chunks stand around its audio, which does not\r\n"
                         "\tstart at byte 44: a repair writes it again with the 44-byte header of CD audio.\r\n",
                         file.name);
            status = "layout";
            ++forms.otherLayout;
        } else {
            ++forms.notCdAudio;
        }
        // Overwrites the "ok" that compareSizes gave this track, so compareSizes must have filled
        // the same array first.
        if (details != nullptr) (*details)[k]["status"] = status;
    }
    return forms;
}

// The total is the title's track count, not the number of files found: 2 of 14 gives "2 of 14
// tracks of the wrong size".
std::string counted(uint32_t count, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%u of %u tracks %s", count, appState.expectedTrackCount, what);
    return text;
}

}  // namespace

const char* statusName(SetStatus status) {
    switch (status) {
        case SetStatus::kExact:
            return "exact";
        case SetStatus::kRepaired:
            return "repaired";
        case SetStatus::kNeedsRepair:
            return "needs-repair";
        case SetStatus::kFailed:
            return "failed";
        case SetStatus::kUnfit:
            return "unfit";
        case SetStatus::kUnknown:
            return "unknown";
        case SetStatus::kAmbiguous:
            return "ambiguous";
        case SetStatus::kUnreadable:
            return "unreadable";
    }
    return "failed";
}

int exitCodeOf(SetStatus status, SetWork work) {
    // A failed set shares the code of wrong sizes after a repair but the usage code after a check.
    // The default takes the statuses of a set that does not fit or could not be told: unfit,
    // unknown and ambiguous.
    switch (status) {
        case SetStatus::kExact:
        case SetStatus::kRepaired:
            return kExitOk;
        case SetStatus::kNeedsRepair:
            return kExitSizesWrong;
        case SetStatus::kFailed:
            return work == SetWork::kRepair ? kExitSizesWrong : kExitUsage;
        case SetStatus::kUnreadable:
            return kExitUsage;
        default:
            return kExitSetUnfit;
    }
}

SetStatus worseOf(SetStatus a, SetStatus b) {
    // The ranks are the order of urgency, not the exit codes themselves. On equal ranks a is kept,
    // so folding a run of sets with this keeps the first of the worst.
    auto rank = [](SetStatus status) {
        switch (status) {
            case SetStatus::kExact:
            case SetStatus::kRepaired:
                return 0;
            case SetStatus::kUnfit:
            case SetStatus::kUnknown:
            case SetStatus::kAmbiguous:
                return 1;
            case SetStatus::kUnreadable:
                return 2;
            default:
                return 3;
        }
    };
    return rank(b) > rank(a) ? b : a;
}

SetResult workOnSet(const SetJob& job) {
    // Failed is the starting status, so the early returns after a failed decoding or repair need
    // to set only the detail.
    SetResult result{SetStatus::kFailed, "", nlohmann::json::array(), 0};
    bool repair = job.options.work == SetWork::kRepair;
    // Null for text output, which leaves the result's tracks an empty array.
    nlohmann::json* details = job.options.output == Output::kJson ? &result.tracks : nullptr;
    // compareTrackFiles is not given a row, so the title has to be selected before it; scanSet
    // gets the row in its request.
    if (job.listing != nullptr) selectTitle(job.titleRow);
    ScanOutcome outcome =
        job.listing != nullptr
            ? compareTrackFiles(nullptr, job.folder, job.listing->namesUneven, Controls::kCommandLine)
                   : scanSet(nullptr, ScanRequest{job.titleRow, job.folder, compressedTracks(), Controls::kCommandLine});
    if (outcome == ScanOutcome::kFailed || outcome == ScanOutcome::kCancelled) {
        result.status = SetStatus::kUnreadable;
        result.detail = "the folder could not be read";
        return result;
    }
    if (outcome == ScanOutcome::kSetUnfit) {
        result.status = SetStatus::kUnfit;
        // Equal counts leave the names as the reason: 12 files for 12 tracks are unfit only
        // because their names differ in length.
        result.detail = appState.foundCount == appState.expectedTrackCount ? "names of unequal length"
                                                                           : "another number of tracks";
        return result;
    }
    // Taken before anything is decoded or written, so the JSON sizes and the count in the final
    // detail describe the set as it was found.
    uint32_t wrong = compareSizes(job.titleRow, details);
    if (!repair) {
        WaveForms forms = inspectWaves(job.titleRow, details);
        // The later findings replace the earlier ones: with 2 wrong sizes and 1 other layout the
        // detail speaks of the layout alone, and a single file that is no CD audio turns the whole
        // set unfit.
        result.status = wrong == 0 && forms.otherLayout == 0 ? SetStatus::kExact : SetStatus::kNeedsRepair;
        result.detail = wrong == 0 ? "every size right" : counted(wrong, "of the wrong size");
        if (forms.otherLayout > 0) result.detail = counted(forms.otherLayout, "at their size in another WAV layout");
        if (forms.notCdAudio > 0) {
            result.status = SetStatus::kUnfit;
            result.detail = counted(forms.notCdAudio, "no WAV files of CD audio");
        }
        return result;
    }
    TerminalProgress progress;
    DecodeOutcome decoded = decodeCompressedTracks(job.folder, job.options.limitBytes, &progress);
    // Stops before runRepair, so a set with a track that did not decode is not repaired in part.
    if (decoded.failures > 0) {
        result.detail = counted(decoded.failures, "could not be decoded");
        return result;
    }
    RepairOutcome repaired = runRepair(
        nullptr, RepairRequest{job.titleRow, job.folder, job.options.limitBytes,
                               job.options.dataCuts == DataCuts::kAllowed, decoded.decoded > 0, Controls::kCommandLine});
    // Copied before the returns below, so the caller learns of refused cuts even when the repair
    // failed.
    result.refusedDataCuts = repaired.refusedDataCuts;
    uint32_t problems = repaired.failures;
    // The repair leaves a WAV file of the right size as it is unless its
    // audio only stands behind other chunks; one that is no CD audio is
    // still no track.
    WaveForms forms = problems == 0 ? inspectWaves(job.titleRow, nullptr) : WaveForms{0, 0};
    if (forms.notCdAudio > 0 || forms.otherLayout > 0) {
        result.status = SetStatus::kUnfit;
        result.detail = counted(forms.notCdAudio + forms.otherLayout, "no WAV files of CD audio");
        return result;
    }
    if (problems > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%u failure(s)", problems);
        result.detail = text;
        return result;
    }
    // Decoding alone counts as a change, even if the repair then had nothing to alter.
    bool changed = repaired.changedFiles || decoded.decoded > 0;
    result.status = changed ? SetStatus::kRepaired : SetStatus::kExact;
    result.detail = changed ? counted(wrong, "brought to size") : "every size right; sheet written";
    return result;
}
