#include "work/set_verify.h"

#include <algorithm>

#include "catalogue/title_table.h"
#include "decode/wave_decoding.h"
#include "platform/folders.h"
#include "scan/track_kind.h"
#include "scan/track_scan.h"

namespace {

// The WAV tracks whose audio is what a lossy file beside them decodes to.
std::vector<LossyTrack> lossyTracks(const SystemCalls& system, const SetListing& set, int row) {
    std::vector<LossyTrack> lossy;
    std::vector<FolderFile> entries;
    // A folder that cannot be read here shows no lossy file; its tracks are
    // then compared as they are.
    (void)readFolderFiles(system, set.folder.c_str(), &entries);
    for (uint32_t k = 0; k < set.count; ++k) {
        const char* wave = set.files[k].name;
        if (titleTable[row].tracks[k].isAudio == 0 || trackKindOf(wave) != TrackKind::kWave) continue;
        for (const FolderFile& entry : entries) {
            TrackKind kind = trackKindOf(entry.name.c_str());
            if (kind != TrackKind::kMp3 && kind != TrackKind::kOggVorbis) continue;
            char decoded[kMaxPath];
            waveNameOf(entry.name.c_str(), decoded);
            // The names are compared first, so a file is decoded only where its name would give
            // this WAV track.
            if (!sameNameIgnoringCase(decoded, wave) ||
                !decodesToWave(system, set.folder.c_str(), entry.name.c_str(), wave)) {
                continue;
            }
            // Track numbers count from 1, so the file at k = 0 is track 1. The first file that
            // matches settles the track, which is thus listed once at most.
            lossy.push_back(LossyTrack{k + 1, entry.name});
            break;
        }
    }
    return lossy;
}

VerifyStatus statusOf(const SetVerification& found) {
    bool bad = false, matched = false, unverified = false;
    for (const TrackVerdict& verdict : found.data) {
        bad = bad || verdict.kind == TrackVerdictKind::kNoMatch || verdict.kind == TrackVerdictKind::kUnreadable;
        matched = matched || verdict.kind == TrackVerdictKind::kMatches;
        unverified = unverified || verdict.kind == TrackVerdictKind::kNoData;
    }
    for (const AudioTrackVerdict& verdict : found.audio.tracks) {
        AudioTrackKind kind = verdict.kind;
        bad = bad || kind == AudioTrackKind::kNoMatch || kind == AudioTrackKind::kOtherOffset ||
              kind == AudioTrackKind::kUnreadable;
        matched = matched || kind == AudioTrackKind::kMatches;
        unverified = unverified || kind == AudioTrackKind::kNoData;
    }
    if (bad) return VerifyStatus::kBad;
    if (found.audio.anyLossy()) return VerifyStatus::kLossy;
    if (!matched) return VerifyStatus::kNoData;
    return unverified ? VerifyStatus::kPartial : VerifyStatus::kGood;
}

}  // namespace

SetVerification verifySet(const RunContext& run, const SetListing& set, int row,
                          const std::vector<RedumpEntry>& entries) {
    std::vector<RedumpDump> dumps = dumpsOfDisc(row, entries);
    // kNoData holds the place until statusOf can read both verdicts.
    SetVerification found{VerifyStatus::kNoData, verifyDataTracks(run, set, row, dumps),
                          verifyAudioTracks(run, set, row, dumps, lossyTracks(run.system, set, row))};
    found.status = statusOf(found);
    return found;
}
