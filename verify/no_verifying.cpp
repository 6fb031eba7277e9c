// A build without zlib and nettle says so plainly instead of verifying.
#include "verify/audio_track_verify.h"
#include "verify/data_track_verify.h"

bool verifyingAvailable() { return false; }

std::vector<TrackVerdict> verifyDataTracks(const SetListing&, int, const std::vector<RedumpEntry>&, Progress*) {
    return {};
}

AudioVerdict verifyAudioTracks(const SetListing&, int, const std::vector<RedumpEntry>&, Progress*) {
    return AudioVerdict{AudioVerdictKind::kNoAudio, "", 0, "", 0};
}
