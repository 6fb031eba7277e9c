#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

// The table's size of a track of a title.
uint32_t trackSize(int row, uint32_t slot);
// Track-NN.wav or Track-NN.iso, for the track in slot.
std::string trackFileName(uint32_t slot, bool audio);
// The title's track files in folder, each off by delta[slot] bytes; WAV files
// get a header that agrees with their length, as a decoder writes it.
void writeTitleSet(const TemporaryFolder& folder, int row, const std::vector<int64_t>& delta = {});
// The same into folder, a path ending in the separator.
void writeTitleSet(const std::string& folder, int row, const std::vector<int64_t>& delta = {});
// The title's set at its sizes with a FLAC file of flac's bytes in the place
// of each audio track of slots.
void writeSetWithFlacTracks(const TemporaryFolder& folder, int row, const std::vector<uint32_t>& slots,
                            const std::string& flac);
