#pragma once
#include <cstdint>

#include "catalogue/title_table.h"
#include "core/track_file.h"

// Which titles a set of track files can be, from the files alone: the number
// of tracks, their kinds (an ISO file is a data track, anything else audio),
// the data tracks' sizes, which must be exact, and the audio tracks', which
// may be off by what a decoder leaves (up to the wave resize limit).

struct TitleMatch {
    int row;
    uint32_t dataSectorsOff;  // all data tracks together; 0 for a title that can fit
    uint64_t audioOff;        // the largest distance of an audio track from its size, in bytes
    bool fits;                // data exact and every audio track within the limit
    int group;                // titles with identical track lists share a group (the lowest row of it)
};

struct SetIdentification {
    TitleMatch matches[kTitleCount];  // titles of the set's track count and kinds, best first
    int matchCount;
    int fittingGroups;  // groups of equivalent titles that fit: 1 is a sure identification
    // When nothing fits, why: no title of the count, none of the kinds, or the nearest title's worst
    // track (firstMiss, from 0).
    uint32_t trackCount;
    bool countKnown;
    bool kindsKnown;
};

// Identifies the ordered track files. files[k] is track k + 1; a file's
// kind comes from its extension.
void identifySet(const TrackFile* files, uint32_t count, uint32_t limitBytes, SetIdentification* result);

// Whether two rows' track lists are the same, track for track: the titles
// then repair the same way and are editions of one disc.
bool sameTrackList(int a, int b);

// The kind a file's name gives: false for an ISO file (data), true otherwise.
bool nameIsAudio(const char* name);
