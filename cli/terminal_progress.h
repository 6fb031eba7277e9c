#pragma once
#include <chrono>
#include <cstdint>

#include "core/progress.h"

// Long work as one line on standard error, rewritten as it goes, and only
// where someone watches (a terminal), each line naming its work: "Checking
// compressed track 2 of 5: NAME" while a check decodes them for their length,
// "Decoding track 2 of 5: NAME  40%", "Repairing track 2 of 5: NAME",
// "Exporting track 2 of 5:  40%", "Verifying track 2 of 5:  40%". The line
// is written again when a later track begins, when a track ends (a decoded or
// verified track ends its line, a repair or an export its last track's), and
// otherwise when its percentage has changed, at most ten times a second (each
// kind of work counts its tracks anew): tracks decoded side by side tell in
// turns, and a line for each block of samples made a repair under Wine forty
// times slower.
class TerminalProgress : public Progress {
public:
    void advance(const ProgressStep& step) override;

private:
    Work shownWork_ = Work::kMeasuring;
    uint32_t shownTrack_ = 0;
    int shownPercent_ = -1;
    std::chrono::steady_clock::time_point shownAt_;
};
