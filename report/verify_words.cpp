#include "report/verify_words.h"

#include <algorithm>
#include <cstdio>

#include "report/fault_words.h"
#include "report/grouped_number.h"
#include "report/line_safe.h"
#include "report/report_log.h"

namespace {

const char* formWords(PregapForm form) {
    switch (form) {
        case PregapForm::kMode1:
            return "Mode 1";
        case PregapForm::kSilenceThenMode1:
            return "silence, then 150 Mode 1";
        case PregapForm::kMode0:
            return "Mode 0";
    }
    return "Mode 1";
}

// Why a track was not verified, in the words of where the checksums came
// from.
std::string noDataWords(const NoData& noData, bool fromDat) {
    switch (noData.reason) {
        case NoDataReason::kNoDump:
            return fromDat ? "the DAT holds no dump of this title" : "the built-in data holds no dump of this title";
        case NoDataReason::kNoFile:
            return fromDat ? "the DAT's dumps of this title give no file of it"
                           : "the built-in data holds no checksum of it (redump's list of every track lacks the disc)";
        case NoDataReason::kUnfitFile:
            break;
    }
    char size[kGroupedNumberSize];
    formatGrouped(noData.size, size);
    return std::string("its file in the ") + (fromDat ? "DAT" : "built-in data") + " (" + size +
           " bytes) does not fit the track's place on the disc";
}

// "track 03", "tracks 01, 03"
std::string trackList(const std::vector<uint32_t>& tracks) {
    std::string list = tracks.size() == 1 ? "track " : "tracks ";
    for (size_t k = 0; k < tracks.size(); ++k) {
        char number[8];
        std::snprintf(number, sizeof number, "%s%02u", k == 0 ? "" : ", ", tracks[k]);
        list += number;
    }
    return list;
}

}  // namespace

std::vector<TrackResult> trackResults(const SetVerification& found) {
    std::vector<TrackResult> results;
    for (const TrackVerdict& verdict : found.data) results.push_back(TrackResult{verdict.track, &verdict, nullptr});
    for (const AudioTrackVerdict& verdict : found.audio.tracks) {
        results.push_back(TrackResult{verdict.track, nullptr, &verdict});
    }
    std::sort(results.begin(), results.end(), [](const TrackResult& a, const TrackResult& b) { return a.track < b.track; });
    return results;
}

std::string trackResultWords(const TrackResult& result, const SetVerification& found, bool fromDat) {
    char words[1024];
    if (const TrackVerdict* verdict = result.data) {
        switch (verdict->kind) {
            case TrackVerdictKind::kMatches:
                formatText(words, sizeof words, "matches redump %s (a pregap of %u sectors, %s)",
                           utf8LineSafe(verdict->name).c_str(), verdict->pregapSectors, formWords(verdict->form));
                return words;
            case TrackVerdictKind::kNoMatch:
                return "does not match any redump dump of this title";
            case TrackVerdictKind::kNoData:
                return "no redump data: " + noDataWords(verdict->noData, fromDat);
            case TrackVerdictKind::kUnreadable:
                return (verdict->failure == ReadFailure::kHeld ? "busy: " : "cannot be read: ") +
                       readFailureWords(verdict->failure, verdict->errorCode);
        }
        return "";
    }
    const AudioTrackVerdict& verdict = *result.audio;
    const AudioVerdict& audio = found.audio;
    char widest[kGroupedNumberSize];
    formatGrouped(kLargestOffset, widest);
    std::string name = utf8LineSafe(audio.name);
    switch (verdict.kind) {
        case AudioTrackKind::kMatches:
            formatText(words, sizeof words, "matches redump %s at %+d samples", name.c_str(), audio.offsetSamples);
            return words;
        case AudioTrackKind::kOtherOffset:
            formatText(words, sizeof words,
                       "does not match redump %s at %+d samples, where the most audio tracks match; alone it would "
                       "match at %+d samples",
                       name.c_str(), audio.offsetSamples, verdict.aloneOffset);
            return words;
        case AudioTrackKind::kNoMatch:
            if (audio.name.empty()) {
                formatText(words, sizeof words,
                           "does not match any redump dump of this title at any offset within %s samples", widest);
            } else {
                formatText(words, sizeof words,
                           "does not match redump %s at %+d samples, where the most audio tracks match, nor alone at "
                           "any offset within %s samples",
                           name.c_str(), audio.offsetSamples, widest);
            }
            return words;
        case AudioTrackKind::kNoData:
            return "no redump data: " + noDataWords(verdict.noData, fromDat);
        case AudioTrackKind::kLossy:
            formatText(words, sizeof words,
                       "not compared: it was decoded from '%s', which is lossy, so its audio cannot match a dump",
                       controlsVisible(verdict.source, false).c_str());
            return words;
        case AudioTrackKind::kUnreadable:
            if (verdict.track == audio.failedTrack) {
                std::string reason = readFailureWords(audio.failure, audio.errorCode);
                std::string said = audio.failure == ReadFailure::kHeld ? "busy" : "cannot be read";
                return reason.empty() ? said : said + ": " + reason;
            }
            formatText(words, sizeof words, "not compared: Track %02u %s", audio.failedTrack,
                       audio.failure == ReadFailure::kHeld ? "is held by another program" : "cannot be read");
            return words;
    }
    return "";
}

// A set's verdict in a few words: its library line's, and the JSON's detail.
std::string verdictDetail(const SetVerification& found) {
    if (found.status == VerifyStatus::kNoData) return "no redump data for its tracks";
    std::vector<uint32_t> matching, mismatching, unreadable, held, lossy, unverified;
    std::vector<TrackResult> results = trackResults(found);
    for (const TrackResult& result : results) {
        std::vector<uint32_t>* into = &mismatching;
        if (result.data != nullptr) {
            TrackVerdictKind kind = result.data->kind;
            std::vector<uint32_t>* unread = result.data->failure == ReadFailure::kHeld ? &held : &unreadable;
            into = kind == TrackVerdictKind::kMatches      ? &matching
                   : kind == TrackVerdictKind::kNoData     ? &unverified
                   : kind == TrackVerdictKind::kUnreadable ? unread
                                                           : &mismatching;
        } else {
            AudioTrackKind kind = result.audio->kind;
            std::vector<uint32_t>* unread = found.audio.failure == ReadFailure::kHeld ? &held : &unreadable;
            into = kind == AudioTrackKind::kMatches      ? &matching
                   : kind == AudioTrackKind::kNoData     ? &unverified
                   : kind == AudioTrackKind::kUnreadable ? unread
                   : kind == AudioTrackKind::kLossy      ? &lossy
                                                         : &mismatching;
        }
        into->push_back(result.track);
    }
    std::vector<std::string> parts;
    if (!mismatching.empty()) parts.push_back("no redump dump matches " + trackList(mismatching));
    if (!unreadable.empty()) parts.push_back(trackList(unreadable) + " cannot be read");
    if (!held.empty()) parts.push_back("another program holds the file of " + trackList(held));
    if (!lossy.empty()) parts.push_back(trackList(lossy) + " decoded from lossy files");
    if (!unverified.empty()) parts.push_back("no redump data for " + trackList(unverified));
    char matched[64];
    if (matching.size() == results.size()) {
        std::snprintf(matched, sizeof matched, "every track matches redump");
    } else {
        std::snprintf(matched, sizeof matched, "%zu of %zu tracks match redump", matching.size(), results.size());
    }
    parts.push_back(matched);
    std::string detail;
    for (const std::string& part : parts) detail += (detail.empty() ? "" : "; ") + part;
    return detail;
}

