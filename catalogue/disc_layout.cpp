/*
 * Computes disc addresses by adding up gaps and track lengths, with file sizes turned into
 * sectors.
 */
#include "catalogue/disc_layout.h"

#include "export/cd_sector.h"
#include "repair/wave_header.h"

uint32_t trackSectors(const TrackSpec& track) {
    return track.isAudio != 0 ? (track.byteSize - kWaveHeaderSize) / kRawSectorSize : track.byteSize / kUserDataSize;
}

uint32_t gapBefore(int row, uint32_t k) {
    const TitleRecord& record = titleTable[row];
    if (k == 0) return record.leadInSectors;
    if (record.tracks[k].isAudio == record.tracks[k - 1].isAudio) return 0;
    return record.tracks[k].isAudio != 0 ? 150 : 225;
}

uint32_t trackStart(int row, uint32_t k) {
    uint32_t address = 0;
    for (uint32_t j = 0; j < k; ++j) address += gapBefore(row, j) + trackSectors(titleTable[row].tracks[j]);
    // Track k's own gap counts too: 1000 data sectors from address 0, then audio, puts k = 1 at
    // 1150.
    return address + gapBefore(row, k);
}
