#pragma once
#include <string>

#include "catalogue/title_table.h"

// A track file of exactly its track's size, every byte random: a WAV file
// (its 44-byte header that of CD audio) for an audio track, an ISO for data.
void writeRandomTrack(const std::string& path, const TrackSpec& track);

// The same file with every byte after the WAV header a hole: it takes no
// room on the disk, and reads as silence or zeros.
void writeSparseTrack(const std::string& path, const TrackSpec& track);
