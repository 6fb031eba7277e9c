#include "work/open_set.h"

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/distance.h"
#include "decode/compressed_tracks.h"
#include "identify/set_identification.h"
#include "platform/errors.h"
#include "repair/repair_paths.h"
#include "repair/wave_track_check.h"
#include "scan/track_kind.h"
#include "scan/track_scan.h"

namespace {

// The status of a set no one title was chosen for: unreadable, unfit (names
// of unequal length, or nothing of its kinds fits), ambiguous (several
// titles fit), or unknown (no title of its count or kinds).
SetStatus statusOfUnidentified(const FolderIdentity& identity) {
    const SetIdentification& found = identity.identification;
    if (!identity.readable()) return SetStatus::kUnreadable;
    if (identity.listing.namesUneven || (found.fittingGroups == 0 && found.kindsKnown)) return SetStatus::kUnfit;
    if (found.fittingGroups > 1) return SetStatus::kAmbiguous;
    return SetStatus::kUnknown;
}

// What a WAV file in an audio track's place holds, looked at once for the
// listing it belongs to: a check against another title reads nothing again.
void lookAtWaves(const RunContext& run, SetListing* set, int row) {
    const TrackSpec* slots = titleTable[row].tracks;
    for (uint32_t k = 0; k < set->count; ++k) {
        TrackFile& file = set->files[k];
        if (slots[k].isAudio == 0 || file.wave != WaveForm::kNotLooked || trackKindOf(file.name) != TrackKind::kWave) {
            continue;
        }
        file.wave = inspectWaveTrack(run, set->folder, file.name, &file.audioOffset, &file.audioBytes, &file.errorCode);
    }
}

SetStatus statusOfTracks(const std::vector<TrackCheck>& tracks) {
    auto any = [&tracks](TrackState state) {
        for (const TrackCheck& track : tracks) {
            if (track.state == state) return true;
        }
        return false;
    };
    // What the files hold is decided before their sizes: no repair makes a
    // track of a file that does not decode or holds no CD audio.
    if (any(TrackState::kUndecodable)) return SetStatus::kUndecodable;
    if (any(TrackState::kNotCdAudio)) return SetStatus::kFormat;
    if (any(TrackState::kUnreadable)) return SetStatus::kUnreadable;
    // What a file another program holds is, is known once it is let go:
    // its size alone says nothing yet.
    if (any(TrackState::kBusy)) return SetStatus::kBusy;
    if (any(TrackState::kSmaller) || any(TrackState::kLarger)) return SetStatus::kNeedsRepair;
    if (any(TrackState::kOtherLayout)) return SetStatus::kLayout;
    if (any(TrackState::kCompressed)) return SetStatus::kNeedsDecoding;
    return SetStatus::kExact;
}

// The set's check against the title of row, from its listing's facts (a WAV
// file in an audio track's place not yet looked at is looked at now); where
// told, its scan and a warning for each WAV file in another layout.
SetResult judge(const RunContext& run, SetListing* set, int row, bool told) {
    SetResult result{SetStatus::kUnreadable, SetFindings{}, {}, 0, false, "", ""};
    SetFindings& findings = result.findings;
    findings.trackCount = summarizeTitle(row).trackCount;
    bool fits = set->error == ListingError::kNone && !set->namesUneven && set->count == findings.trackCount;
    if (fits) lookAtWaves(run, set, row);
    if (told) run.events.scanned(*set, row);
    if (set->error != ListingError::kNone) return result;
    if (!fits) {
        result.status = SetStatus::kUnfit;
        findings.otherTrackCount = set->count != findings.trackCount;
        return result;
    }
    const TrackSpec* slots = titleTable[row].tracks;
    for (uint32_t k = 0; k < set->count; ++k) {
        const TrackFile& file = set->files[k];
        TrackState state = trackStateOf(file, slots[k]);
        bool unread = state == TrackState::kUnreadable || (state == TrackState::kBusy && file.wave == WaveForm::kHeld);
        result.tracks.push_back(TrackCheck{file.name, file.size, slots[k].byteSize, state, TrackAction::kNotReached,
                                           unread ? file.errorCode : 0, TrackFault::kNone, file.fault});
        findings.otherLayout += state == TrackState::kOtherLayout ? 1 : 0;
        findings.notCdAudio += state == TrackState::kNotCdAudio ? 1 : 0;
        findings.compressed += state == TrackState::kCompressed ? 1 : 0;
        findings.undecodable += state == TrackState::kUndecodable ? 1 : 0;
        findings.held += state == TrackState::kBusy ? 1 : 0;
        if (told && state == TrackState::kOtherLayout) run.tell(event::OtherLayoutAtSize{file.name});
    }
    findings.wrongSizes = wrongSizeCount(*set, row);
    result.status = statusOfTracks(result.tracks);
    return result;
}

// The title the files fit when it is not the one named; -1 when none, or
// several, do.
int otherFittingRow(const SetListing& set, int row, uint32_t limitBytes) {
    SetIdentification found{};
    identifySet(set.files.get(), set.count, limitBytes, &found);
    if (set.namesUneven || found.fittingGroups != 1) return -1;
    int other = found.matches[0].row;
    return sameTrackList(other, row) ? -1 : other;
}

// The WAV track farthest from its track's size, beyond limit.
int farthestBeyond(const SetListing& set, int row, uint32_t limit, uint64_t* change) {
    int farthest = -1;
    *change = 0;
    uint64_t most = limit;
    for (uint32_t k = 0; k < set.count && k < summarizeTitle(row).trackCount; ++k) {
        const TrackSpec& track = titleTable[row].tracks[k];
        if (track.isAudio == 0 || trackKindOf(set.files[k].name) != TrackKind::kWave) continue;
        uint64_t difference = distanceBetween(set.files[k].size, track.byteSize);
        if (difference > most) {
            most = *change = difference;
            farthest = static_cast<int>(k);
        }
    }
    return farthest;
}

void checkOpened(const RunContext& run, OpenedSet* set, int row, bool told) {
    set->row = row;
    set->check = judge(run, &set->listing(), row, told);
    SetStatus status = set->check.status;
    set->otherRow = status == SetStatus::kUnfit || status == SetStatus::kNeedsRepair
                        ? otherFittingRow(set->listing(), row, set->limitBytes)
                        : -1;
    set->repairPathTooLong = isRepairable(status) ? pathTooLongForRepair(set->listing(), row) : "";
    set->farthestBeyondLimit = isRepairable(status)
                                   ? farthestBeyond(set->listing(), row, set->limitBytes, &set->farthestChange)
                                   : -1;
}

}  // namespace

FolderLock lockFolderForChange(const RunContext& run, const char* folder, FolderChange change, bool wait,
                               bool* busy) {
    FolderLock lock(run.system);
    SystemResult taken = lock.take(folder, false);
    if (taken || taken.code != busyErrorCode()) return lock;
    if (!wait) {
        *busy = true;
        return lock;
    }
    run.tell(event::WaitingForAnotherRun{folder, change == FolderChange::kExport});
    (void)lock.take(folder, true);
    return lock;
}

bool isRepairable(SetStatus status) {
    return status == SetStatus::kExact || status == SetStatus::kNeedsRepair || status == SetStatus::kNeedsDecoding ||
           status == SetStatus::kLayout;
}

OpenedSet openSet(const RunContext& run, const SetRequest& request) {
    OpenedSet set;
    set.lock = FolderLock(run.system);
    set.limitBytes = request.limitBytes;
    const char* folder = request.folder.c_str();
    bool change = request.use == SetUse::kRepair;
    set.lockedByTheCaller = change && request.lockedByTheCaller;
    if (change && !set.lockedByTheCaller) {
        bool busy = false;
        set.lock = lockFolderForChange(run, folder, FolderChange::kSet, request.waitForOtherRuns, &busy);
        if (busy) {
            set.check.status = SetStatus::kBusy;
            set.row = request.titleRow;
            return set;
        }
    }
    SetListing listing = request.entries != nullptr && !change
                             ? listFoundTracks(run, folder, *request.entries, compressedTracks())
                             : listTrackFiles(run, folder, compressedTracks());
    bool told = request.use != SetUse::kIdentify;
    if (request.titleRow >= 0) {
        set.identity.listing = std::move(listing);
        checkOpened(run, &set, request.titleRow, told);
        return set;
    }
    set.identity = identifyListing(std::move(listing), request.limitBytes);
    int row = chosenRow(set.identity);
    if (row < 0) {
        set.check.status = statusOfUnidentified(set.identity);
        return set;
    }
    checkOpened(run, &set, row, told);
    return set;
}

void checkAgainst(const RunContext& run, OpenedSet* set, int row) { checkOpened(run, set, row, true); }
