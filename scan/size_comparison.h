#pragma once
#include "catalogue/title_table.h"
#include "scan/scan_outcome.h"
#include "scan/set_listing.h"

// Whether the listed files can stand for the title of row, and whether each
// has its track's size: the names must all be of one length and there must
// be one file per track.
ScanOutcome compareWithTitle(const SetListing& set, int row);

// The files of a fitting set whose size differs from their track's.
uint32_t wrongSizeCount(const SetListing& set, int row);

// What one file of a set that fits a title is against its track, from the
// facts its listing and the set's opening found: what it holds is decided
// before its size is compared, so that a file no repair can make its track
// is never offered one for its size.
enum class TrackState {
    kOk,
    kSmaller,
    kLarger,
    kOtherLayout,  // a WAV file of CD audio with its track's audio, behind other chunks: a rewrite makes it the track
    kNotCdAudio,   // a WAV file that holds no CD audio (another rate, width or channel count, or no WAV at all)
    kUnreadable,   // a WAV file whose header could not be read (the file's errorCode says why)
    kCompressed,   // a compressed track that decodes to its track's size: a repair decodes it
    kUndecodable,  // a compressed track that does not decode (the file's fault says why)
};

// The state of file against track. Only a WAV file in an audio track's place
// is judged by what it holds; any other file is compared by its size alone,
// as the kind of a file is no part of the comparison.
TrackState trackStateOf(const TrackFile& file, const TrackSpec& track);
