#pragma once
#include <cstdint>
#include <vector>

#include "catalogue/redump_table.h"
#include "image/image_toc.h"

// Where an image's TOC departs from a title's disc (the title table's
// addresses, and redump's layout of its files).
enum class TocDepartureKind : uint8_t {
    kTrackShort,       // the track holds fewer sectors than the disc's (image, disc: its sectors up to the next track)
    kTrackLong,        // more
    kDataAddress,      // a data track's INDEX 01 stands elsewhere (image, disc: the addresses)
    kLeadOut,          // the disc ends elsewhere (image, disc: the lead-outs)
    kPregapElsewhere,  // the gap before the track is held otherwise than with the track (image, disc: the sectors held with it)
    kPregapNotHeld,    // a PREGAP line: sectors of the disc no file holds (image: them, disc: those redump's file holds)
    kAudioByteOrder,   // audio kept big-endian (image: the tracks so kept); redump's files are little-endian
};

struct TocDeparture {
    TocDepartureKind kind;
    uint32_t track;  // from 1
    uint64_t image;
    uint64_t disc;
};

struct TitleFit {
    int row;
    // Every track's address and the lead-out are the disc's: the image is of
    // this title's disc, however it keeps its gaps and samples.
    bool fits;
    std::vector<TocDeparture> departures;
    // The title's redump discs whose data track's pregap the image holds
    // with its data track as their file does.
    std::vector<const RedumpDisc*> discs;
};

// The titles whose disc the image's TOC is, or all but one track of:
// the rows with its count of tracks and their kinds (audio or data) in
// order, where every track or all but one has the disc's length (one-track
// discs: only a fit). Fits first, then by the departures' count, then by
// row. An image whose tracks or lead-out it cannot place fits nothing.
std::vector<TitleFit> fitTitles(const ImageToc& toc);
