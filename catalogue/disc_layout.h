#pragma once
#include <cstdint>

#include "catalogue/title_table.h"

// Where a title's tracks lie on its disc, from the title table alone, in
// sectors of 2352 bytes: the gap before each track (the lead-in before track
// 1, 150 before audio that follows data, 225 before data that follows audio,
// the gaps the table's sizes leave out) and the address of each track's
// first sector of data (its INDEX 01), as the disc's table of contents has it.

uint32_t trackSectors(const TrackSpec& track);

// The gap before track k (from 0) of row.
uint32_t gapBefore(int row, uint32_t k);

// The address of the first sector of track k's data.
uint32_t trackStart(int row, uint32_t k);
