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

// The longest pregap a data track's file is taken to hold where its size
// alone tells: ten seconds, far beyond the two to three seconds these discs
// have. A dump that claims more so is no dump of this disc, and no file of
// that size is rebuilt. Where the source gives the pregap, or the dump's
// other files place the file, it may be longer: redump's sheet of Super Real
// Mahjong Special gives its last track 2,013 sectors of pregap, which the
// table of contents counts to the audio track before it.
constexpr uint32_t kLongestPregap = 750;

// A file's pregap that its source does not give (a DAT gives sizes alone).
constexpr uint32_t kUnknownPregap = UINT32_MAX;

// One track's file of a disc image in redump's layout: the sectors from the
// start of the track's pregap (its INDEX 00, where it has one) up to where the
// next track's file starts. The files lie one after another from address 0 to
// the lead-out. A data track's file may end before its ISO's last sectors:
// those then lie in the next track's pregap, where redump's sheet of the disc
// puts them (Fighting Street's ISO holds one sector more than its track).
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
// bytes, for a data track how its pregap is written, and the sectors it
// holds before its INDEX 01 where the source says (the built-in data does).
struct KnownFile {
    bool given = false;
    uint64_t size = 0;
    PregapForm form = PregapForm::kMode1;
    uint32_t pregap = kUnknownPregap;
};

// The layout of the disc of row with the files that are known (one entry a
// track, or none). A data track's file holds its data from its address on:
// its known pregap (which a track whose file is not given may have too),
// else what its known size holds beyond all the track's data (within
// kLongestPregap), must leave at least a sector of the track before it; an
// unknown one after audio holds the pregap of the title's first mapped dump
// (that of its data track, or that of its other data tracks), where it fits,
// else the whole gap. A file of a known pregap and size ends where they say,
// at the latest with the track's data. The audio tracks fill the rest, each
// from its INDEX 01 (the first after data from where the data track's file
// ends) up to the next file: more or less of the gap before a data track, as
// that track's pregap leaves it. Known audio sizes must then be exactly those
// files, all of them: a dump whose audio files do not cover the disc so is no
// dump of this disc; given all, they place the data tracks' files one after
// another (each file of a known pregap at just that), which may then end
// before their data does. False, with layout untouched, when the known files
// do not fit.
bool layoutOfDisc(int row, const std::vector<KnownFile>& known, DiscLayout* layout);

// The layout of the title's first mapped dump, as its built-in files lie
// (with nothing of it known, the table of contents' gaps): the one an export
// writes without a dump the set matches.
DiscLayout titleLayout(int row);
