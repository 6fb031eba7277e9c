#include "cli/commands/set_result.h"

#include <nlohmann/json.hpp>
#include <cstdio>

#include "cli/arguments/options.h"
#include "cli/report_output.h"
#include "platform/text.h"
#include "report/fault_words.h"

namespace {

const char* otherTrackCountWords(bool otherTrackCount) {
    return otherTrackCount ? "another number of tracks" : "names of unequal length";
}

// Gives, for 2, 12 and "of the wrong size", the words "2 of 12 tracks of the wrong size". The
// longest wording used below fits the buffer even with two ten-digit counts; a longer one would be
// cut off by snprintf, not overflow.
std::string counted(uint32_t count, uint32_t tracks, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%u of %u tracks %s", count, tracks, what);
    return text;
}

const char* trackStateName(TrackState state) {
    switch (state) {
        case TrackState::kOk:
            return "ok";
        case TrackState::kSmaller:
            return "smaller";
        case TrackState::kLarger:
            return "larger";
        case TrackState::kOtherLayout:
            return "layout";
        case TrackState::kNotCdAudio:
            return "format";
        case TrackState::kUnreadable:
            return "unreadable";
        case TrackState::kCompressed:
            return "compressed";
        case TrackState::kUndecodable:
            return "undecodable";
    }
    return "format";
}

const char* actionName(TrackAction action) {
    switch (action) {
        case TrackAction::kNone:
            return "none";
        case TrackAction::kReduced:
            return "reduced";
        case TrackAction::kEnlarged:
            return "enlarged";
        case TrackAction::kSizedAgain:
            return "rewritten";
        case TrackAction::kFailed:
            return "failed";
        case TrackAction::kNotReached:
            return "not-reached";
    }
    return "failed";
}

// An empty answer means there are no words for this fault; failureReason then leaves out the colon
// and the reason.
std::string faultWords(const TrackCheck& track) {
    switch (track.fault) {
        case TrackFault::kSystem:
            return errorReason(track.errorCode);
        case TrackFault::kNotCdAudio:
            return "it is no WAV file of CD audio";
        case TrackFault::kBeyondLimit:
            return "its audio would change by more than --limit allows";
        case TrackFault::kDataCutRefused:
            return "cutting it would throw away bytes that are not zero; --force cuts it";
        case TrackFault::kWaveInDataSlot:
            return "a WAV file stands in a data track's place";
        default:
            return "";
    }
}

// What went wrong first, after the count of failures.
std::string failureReason(const SetResult& result) {
    for (const TrackCheck& track : result.tracks) {
        // Only the first failed track in list order is named, which keeps the detail to one line;
        // the others still show in tracksJson.
        if (track.action != TrackAction::kFailed) continue;
        std::string reason = faultWords(track);
        return ": '" + track.name + "' was not brought to its size" + (reason.empty() ? "" : ": " + reason);
    }
    // Reached when no track is marked as failed, so the count of failures stands alone.
    return "";
}

// The first track in state, and how many are.
const TrackCheck* firstIn(const SetResult& result, TrackState state, uint32_t* count) {
    const TrackCheck* first = nullptr;
    *count = 0;
    for (const TrackCheck& track : result.tracks) {
        if (track.state != state) continue;
        if (first == nullptr) first = &track;
        ++*count;
    }
    return first;
}

// Why a track does not decode, or cannot be read, named.
std::string whyNoTrack(const SetResult& result, TrackState state, const char* what) {
    uint32_t count = 0;
    const TrackCheck* track = firstIn(result, state, &count);
    if (track == nullptr) return "";
    std::string reason = state == TrackState::kUndecodable ? decodeFaultWords(track->decodeFault)
                                                           : errorReason(track->errorCode);
    std::string words = "'" + track->name + "' " + what + (reason.empty() ? "" : ": " + reason);
    return count > 1 ? counted(count, result.findings.trackCount, what) + "; " + words : words;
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
        case SetStatus::kNeedsDecoding:
            return "needs-decoding";
        case SetStatus::kUndecodable:
            return "undecodable";
        case SetStatus::kFormat:
            return "format";
        case SetStatus::kLayout:
            return "layout";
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
        case SetStatus::kBusy:
            return "busy";
    }
    return "failed";
}

int exitCodeOf(SetStatus status, SetWork work) {
    switch (status) {
        case SetStatus::kExact:
        case SetStatus::kRepaired:
            return kExitOk;
        case SetStatus::kNeedsRepair:
        case SetStatus::kNeedsDecoding:
        case SetStatus::kLayout:
        case SetStatus::kUndecodable:
        case SetStatus::kAmbiguous:
        case SetStatus::kBusy:
            return kExitSizesWrong;
        case SetStatus::kFailed:
            return work == SetWork::kRepair ? kExitSizesWrong : kExitUsage;
        case SetStatus::kUnreadable:
            return kExitUsage;
        case SetStatus::kFormat:
        case SetStatus::kUnfit:
        case SetStatus::kUnknown:
            return kExitSetUnfit;
    }
    return kExitUsage;
}

std::string setDetail(const SetResult& result, SetWork work) {
    const SetFindings& found = result.findings;
    uint32_t tracks = found.trackCount;
    switch (result.status) {
        case SetStatus::kUnreadable: {
            std::string track = whyNoTrack(result, TrackState::kUnreadable, "cannot be read");
            return track.empty() ? "the folder could not be read" : track;
        }
        case SetStatus::kUnfit:
            return otherTrackCountWords(found.otherTrackCount);
        case SetStatus::kFormat:
            return counted(found.notCdAudio, tracks, "no WAV files of CD audio");
        case SetStatus::kUndecodable:
            return whyNoTrack(result, TrackState::kUndecodable, "cannot be decoded");
        case SetStatus::kExact:
            return work == SetWork::kRepair ? "every size right; sheet written" : "every size right";
        case SetStatus::kNeedsRepair:
            return counted(found.wrongSizes, tracks, "of the wrong size");
        case SetStatus::kLayout:
            return counted(found.otherLayout, tracks, "in another WAV layout: a repair writes them again");
        case SetStatus::kNeedsDecoding:
            return counted(found.compressed, tracks, "compressed: a repair decodes them");
        case SetStatus::kRepaired:
            return counted(found.wrongSizes, tracks, "brought to size");
        case SetStatus::kFailed: {
            if (found.undecodable > 0) return counted(found.undecodable, tracks, "could not be decoded");
            char text[64];
            std::snprintf(text, sizeof text, "%u failure(s)", found.failures);
            return text + failureReason(result);
        }
        case SetStatus::kBusy:
            return "another run is working on the set";
        case SetStatus::kUnknown:
        case SetStatus::kAmbiguous:
            break;
    }
    return "";
}

nlohmann::json tracksJson(const SetResult& result, SetWork work) {
    nlohmann::json tracks = nlohmann::json::array();
    for (const TrackCheck& track : result.tracks) {
        nlohmann::json entry = {{"name", systemTextAsUtf8(track.name.c_str())},
                                {"size", track.size},
                                {"expected", track.expected},
                                {"status", trackStateName(track.state)}};
        if (track.state == TrackState::kUndecodable) entry["reason"] = decodeFaultWords(track.decodeFault);
        if (work == SetWork::kRepair) entry["action"] = actionName(track.action);
        if (track.errorCode != 0) entry["error"] = track.errorCode;
        tracks.push_back(entry);
    }
    return tracks;
}
