#pragma once
#include <cstdint>

#include "core/progress.h"

// Long work as one line on standard error, rewritten as it goes, and only
// where someone watches (a terminal): "Decoding track 2 of 5: NAME  40%",
// "Exporting track 2 of 5:  40%", "Verifying track 2 of 5:  40%", "Measuring
// compressed track 2 of 5: NAME" while a scan decodes them for their length. The line
// is written again only when the percentage changes; a decoded or verified
// track ends its line, an export its last track's.
class TerminalProgress : public Progress {
public:
    void advance(const ProgressStep& step) override;

private:
    uint32_t shownTrack_ = 0;
    int shownPercent_ = -1;
};
