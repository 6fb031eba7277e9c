#include "identify/set_identification.h"

#include <algorithm>

#include "core/distance.h"
#include "catalogue/title_summary.h"
#include "core/limits.h"
#include "disc/cd_sector.h"
#include "scan/track_kind.h"

namespace {

// The lowest row with the same track list stands for the group, so equivalent rows get the same
// number.
int groupOf(int row) {
    for (int other = 0; other < row; ++other) {
        if (sameTrackList(other, row)) return other;
    }
    return row;
}

bool kindsMatch(const TrackFile* files, const TrackSpec* tracks, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
        if (nameIsAudio(files[k].name) != (tracks[k].isAudio != 0)) return false;
    }
    return true;
}

TitleMatch measure(int row, const TrackFile* files, uint32_t count, uint32_t limitBytes) {
    TitleMatch match{row, 0, 0, false, row};
    const TrackSpec* tracks = titleTable[row].tracks;
    for (uint32_t k = 0; k < count; ++k) {
        // A track that does not decode has no length to tell its title by:
        // the others tell it, and the set's opening says why it is none.
        if (files[k].length == TrackLength::kUndecodable) continue;
        uint64_t off = distanceBetween(files[k].size, tracks[k].byteSize);
        if (tracks[k].isAudio != 0) {
            match.audioOff = std::max(match.audioOff, off);
        } else {
            // A data track off by part of a sector counts as a whole one.
            match.dataSectorsOff += static_cast<uint32_t>((off + kUserDataSize - 1) / kUserDataSize);
        }
    }
    match.fits = match.dataSectorsOff == 0 && match.audioOff <= limitBytes;
    return match;
}

bool better(const TitleMatch& a, const TitleMatch& b) {
    if (a.fits != b.fits) return a.fits;
    // A title with exact data thus ranks ahead of one a single sector off, however far its audio
    // is out.
    if (a.dataSectorsOff != b.dataSectorsOff) return a.dataSectorsOff < b.dataSectorsOff;
    if (a.audioOff != b.audioOff) return a.audioOff < b.audioOff;
    // Equal distances fall back to the row, which makes the order the same on every run.
    return a.row < b.row;
}

}  // namespace

bool nameIsAudio(const char* name) { return trackKindOf(name) != TrackKind::kData; }

bool sameTrackList(int a, int b) {
    for (int k = 0; k < kMaxTracks; ++k) {
        const TrackSpec& x = titleTable[a].tracks[k];
        const TrackSpec& y = titleTable[b].tracks[k];
        if (x.isAudio != y.isAudio || x.byteSize != y.byteSize) return false;
        // A size of 0 ends a list; the sizes were just found equal, so both lists end here.
        if (x.byteSize == 0) return true;
    }
    return true;
}

void identifySet(const TrackFile* files, uint32_t count, uint32_t limitBytes, SetIdentification* result) {
    result->matchCount = 0;
    result->fittingGroups = 0;
    result->trackCount = count;
    result->countKnown = false;
    result->kindsKnown = false;
    for (int row = 0; row < kTitleCount; ++row) {
        if (summarizeTitle(row).trackCount != count) continue;
        result->countKnown = true;
        if (!kindsMatch(files, titleTable[row].tracks, count)) continue;
        result->kindsKnown = true;
        // Cannot overflow: matches has room for kTitleCount entries and each row adds at most one.
        result->matches[result->matchCount++] = measure(row, files, count, limitBytes);
    }
    TitleMatch* first = result->matches;
    TitleMatch* last = result->matches + result->matchCount;
    std::sort(first, last, better);
    for (TitleMatch* match = first; match != last; ++match) {
        match->group = groupOf(match->row);
        // Looks only at earlier matches, whose groups are already set. Fitting rows 3, 7 and 9,
        // with 3 and 7 alike, get groups 3, 3 and 9 and count as two.
        bool newGroup = std::none_of(first, match, [&](const TitleMatch& m) { return m.group == match->group; });
        if (match->fits && newGroup) ++result->fittingGroups;
    }
}
