#pragma once
#include "scan/scan_outcome.h"
#include "scan/set_listing.h"

// Whether the listed files can stand for the title of row, and whether each
// has its track's size: the names must all be of one length and there must
// be one file per track.
ScanOutcome compareWithTitle(const SetListing& set, int row);

// The files of a fitting set whose size differs from their track's.
uint32_t wrongSizeCount(const SetListing& set, int row);

// Whether record k is a compressed track that could not be decoded: the
// listing gives it no size, and no repair can make it its track.
bool isUndecodable(const SetListing& set, uint32_t k);
uint32_t undecodableCount(const SetListing& set);
