// A build without zlib and nettle says so plainly instead of verifying.
#include "verify/data_track_verify.h"

bool verifyingAvailable() { return false; }

std::vector<TrackVerdict> verifyDataTracks(const SetListing&, int, const std::vector<RedumpEntry>&, Progress*) {
    return {};
}
