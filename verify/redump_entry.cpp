#include "verify/redump_entry.h"

#include <algorithm>

#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "disc/track_file_name.h"

namespace {

// The entries of disc (as game of its list) from its table row.
void appendDisc(const RedumpDisc& disc, uint32_t game, std::vector<RedumpEntry>* entries) {
    uint32_t tracks = summarizeTitle(disc.row).trackCount;
    RedumpEntry entry{redumpNameOf(disc), redumpTrackFileName(redumpFileNameOf(disc), disc.track - 1u, tracks), game,
                      disc.track, disc.size, disc.crc32, {}, disc.pregapSectors, disc.laterPregap};
    std::copy(disc.sha1, disc.sha1 + 20, entry.sha1);
    entries->push_back(entry);
    for (uint32_t a = disc.firstAudio; a < disc.firstAudio + disc.audioCount; ++a) {
        const RedumpAudioTrack& audio = redumpAudioTracks[a];
        RedumpEntry track{redumpNameOf(disc), redumpTrackFileName(redumpFileNameOf(disc), audio.track - 1u, tracks),
                          game, audio.track, audio.size, audio.crc32, {}, audio.pregap};
        std::copy(audio.sha1, audio.sha1 + 20, track.sha1);
        entries->push_back(track);
    }
}

}  // namespace

std::vector<RedumpEntry> builtInRedumpEntries(int row) {
    std::vector<RedumpEntry> entries;
    uint32_t game = 0;
    // Numbers count from 0 within this row.
    for (const RedumpDisc& disc : redumpDiscsOf(row)) appendDisc(disc, game++, &entries);
    return entries;
}

std::vector<RedumpEntry> allBuiltInRedumpEntries() {
    std::vector<RedumpEntry> entries;
    for (uint32_t i = 0; i < redumpDiscCount; ++i) {
        const RedumpDisc& disc = redumpDiscs[i];
        if (!disc.edition || redumpDiscNamed(redumpNameOf(disc)) == &disc) appendDisc(disc, i, &entries);
    }
    return entries;
}
