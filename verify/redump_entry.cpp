#include "verify/redump_entry.h"

#include <algorithm>

#include "catalogue/redump_table.h"

std::vector<RedumpEntry> builtInRedumpEntries(int row) {
    std::vector<RedumpEntry> entries;
    uint32_t game = 0;
    for (const RedumpDisc& disc : redumpDiscsOf(row)) {
        RedumpEntry entry{redumpNameOf(disc), game, disc.track, disc.size, disc.crc32, {}};
        std::copy(disc.sha1, disc.sha1 + 20, entry.sha1);
        entries.push_back(entry);
        for (uint32_t a = disc.firstAudio; a < disc.firstAudio + disc.audioCount; ++a) {
            const RedumpAudioTrack& audio = redumpAudioTracks[a];
            RedumpEntry track{redumpNameOf(disc), game, audio.track, audio.size, audio.crc32, {}};
            std::copy(audio.sha1, audio.sha1 + 20, track.sha1);
            entries.push_back(track);
        }
        ++game;
    }
    return entries;
}
