/*
 * Lays out a title's track files at the sizes titleTable gives, shifted where a test wants a wrong
 * one. Slots count from 0, track names from 1: slot 0 is Track-01.
 */
#include "support/title_sets.h"

#include <cstdio>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "support/wave_files.h"

uint32_t trackSize(int row, uint32_t slot) { return titleTable[row].tracks[slot].byteSize; }

std::string trackFileName(uint32_t slot, bool audio) {
    char name[32];
    std::snprintf(name, sizeof name, "Track-%02u.%s", slot + 1, audio ? "wav" : "iso");
    return name;
}

void writeTitleSet(const TemporaryFolder& folder, int row, const std::vector<int64_t>& delta) {
    writeTitleSet(folder.path(), row, delta);
}

void writeTitleSet(const std::string& folder, int row, const std::vector<int64_t>& delta) {
    for (uint32_t slot = 0; slot < summarizeTitle(row).trackCount; ++slot) {
        bool audio = titleTable[row].tracks[slot].isAudio != 0;
        // The sum is signed 64-bit, so a delta can shorten a track: 2,751,884 with -2,800 gives
        // 2,749,084. Slots past the end of delta keep their size.
        uint64_t size = trackSize(row, slot) + (slot < delta.size() ? delta[slot] : 0);
        std::string path = folder + trackFileName(slot, audio);
        audio ? writeWaveFile(path, size) : writeSizedFile(path, size);
    }
}

void writeSetWithFlacTracks(const TemporaryFolder& folder, int row, const std::vector<uint32_t>& slots,
                            const std::string& flac) {
    writeTitleSet(folder, row);
    for (uint32_t slot : slots) {
        std::string wave = folder.file(trackFileName(slot, true));
        // The WAV file goes first, so that the track is there only as FLAC. Slots must be audio
        // ones, as the name is built with .wav.
        std::remove(wave.c_str());
        writeBytes(wave.substr(0, wave.size() - 4) + ".flac", flac);
    }
}
