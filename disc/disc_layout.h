#pragma once
#include <cstdint>
#include <vector>

#include "catalogue/title_table.h"
#include "disc/cd_sector.h"

// Where a title's tracks lie on its disc, from the title table alone, in
// sectors of 2352 bytes: the gap before each track (the lead-in before track
// 1, and the gaps below, which the table's sizes leave out) and the address
// of each track's first sector of data (its INDEX 01), as the disc's table of
// contents has it.

// The gap before an audio track that follows a data track, and before a data
// track that follows an audio track.
constexpr uint32_t kAudioAfterDataGap = 150;
constexpr uint32_t kDataAfterAudioGap = 225;

uint32_t trackSectors(const TrackSpec& track);

// The gap before track k (from 0) of row.
uint32_t gapBefore(int row, uint32_t k);

// The address of the first sector of track k's data.
uint32_t trackStart(int row, uint32_t k);

// The address after the last track's last sector.
uint32_t leadOutOf(int row);

// The longest pregap a data track's file is taken to hold: ten seconds, far
// beyond the two to three seconds these discs have. A dump that claims more
// is no dump of this disc, and no file of that size is rebuilt.
constexpr uint32_t kLongestPregap = 750;

// One track's file of a disc image in redump's layout: the sectors from the
// start of the track's pregap (its INDEX 00, where it has one) up to where the
// next track's file starts. The files lie one after another from address 0 to
// the lead-out.
struct TrackSpan {
    uint32_t fileStart;  // address of the file's first sector
    uint32_t fileEnd;    // one past its last
    PregapForm form;     // how a data track's pregap sectors are written
};

struct DiscLayout {
    int row;
    std::vector<TrackSpan> spans;  // one a track, in track order

    // The sectors before track k's INDEX 01 in its file.
    uint32_t pregapOf(uint32_t k) const { return trackStart(row, k) - spans[k].fileStart; }
    uint32_t sectorsOf(uint32_t k) const { return spans[k].fileEnd - spans[k].fileStart; }
    uint64_t fileSizeOf(uint32_t k) const { return uint64_t(sectorsOf(k)) * kRawSectorSize; }
};

// What a dump says of one track's file: whether it gives one, its size in
// bytes and, for a data track, how its pregap is written.
struct KnownFile {
    bool given = false;
    uint64_t size = 0;
    PregapForm form = PregapForm::kMode1;
};

// The layout of the disc of row with the files that are known (one entry a
// track, or none). A data track's file holds its data exactly at its address:
// a known size gives its pregap, which must leave at least a sector of the
// track before it and stay within kLongestPregap; an unknown one after audio
// holds the pregap of the title's first mapped dump (that of its data track,
// or that of its other data tracks), where it fits, else the whole gap. The audio tracks fill the rest, each from its INDEX 01 (the
// first after data from its 150-sector pregap) up to the next file: more or
// less of the gap before a data track, as that track's pregap leaves it. Known
// audio sizes must then be exactly those files, all of them: a dump whose
// audio files do not cover the disc so is no dump of this disc. False, with
// layout untouched, when the known files do not fit.
bool layoutOfDisc(int row, const std::vector<KnownFile>& known, DiscLayout* layout);

// The layout with nothing known: the one an export writes without a dump.
DiscLayout titleLayout(int row);
