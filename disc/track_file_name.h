#pragma once
#include <cstdint>
#include <string>

// The name redump gives track k (from 0) of a disc of trackCount tracks
// whose files are named after name: "NAME (Track N).bin", N of two digits
// from ten tracks on, and "NAME.bin" for a disc of one track.
std::string redumpTrackFileName(const std::string& name, uint32_t k, uint32_t trackCount);
