#include "image/track_mode.h"

#include "scan/track_kind.h"

namespace {

// In the order of TrackMode. A raw Mode 2 sector's user data follows its
// 8-byte subheader (form 1), as a cooked one's does.
constexpr TrackModeFacts kModes[] = {
    {"AUDIO", 2352, 0, true},       {"CDG", 2448, 0, true},         {"MODE1/2048", 2048, 0, false},
    {"MODE1/2352", 2352, 16, false}, {"MODE2/2048", 2048, 0, false}, {"MODE2/2324", 2324, 0, false},
    {"MODE2/2336", 2336, 8, false},  {"MODE2/2352", 2352, 24, false}, {"CDI/2336", 2336, 8, false},
    {"CDI/2352", 2352, 24, false},
};

}  // namespace

const TrackModeFacts& factsOf(TrackMode mode) { return kModes[static_cast<int>(mode)]; }

bool trackModeNamed(const char* word, TrackMode* mode) {
    for (int k = 0; k < int(sizeof kModes / sizeof kModes[0]); ++k) {
        if (sameNameIgnoringCase(word, kModes[k].word)) {
            *mode = static_cast<TrackMode>(k);
            return true;
        }
    }
    return false;
}
