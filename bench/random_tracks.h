#pragma once
#include <string>

#include "catalogue/title_table.h"

// A track file of exactly its track's size, every byte random: a WAV file
// (its 44-byte header that of CD audio) for an audio track, an ISO for data.
void writeRandomTrack(const std::string& path, const TrackSpec& track);
