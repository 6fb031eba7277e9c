#include "cli/terminal_progress.h"

#include <cstdio>

#include "cli/arguments/options.h"

void TerminalProgress::advance(const ProgressStep& step) {
    if (!standardErrorIsTerminal()) return;
    int percent = step.total == 0 ? 100 : static_cast<int>(step.done * 100 / step.total);
    if (step.track == shownTrack_ && percent == shownPercent_) return;
    shownTrack_ = step.track;
    shownPercent_ = percent;
    bool ended = step.done >= step.total;
    if (step.work == Work::kMeasuring) {
        std::fprintf(stderr, "\rMeasuring compressed track %u of %u: %s%s", step.track, step.tracks, step.name,
                     ended ? "\n" : "");
    } else if (step.work == Work::kDecoding) {
        std::fprintf(stderr, "\rDecoding track %u of %u: %s %3d%%%s", step.track, step.tracks, step.name, percent,
                     ended ? "\n" : "");
    } else if (step.work == Work::kVerifying) {
        std::fprintf(stderr, "\rVerifying track %u of %u: %3d%%%s", step.track, step.tracks, percent, ended ? "\n" : "");
    } else {
        std::fprintf(stderr, "\rExporting track %u of %u: %3d%%%s", step.track, step.tracks, percent,
                     ended && step.track == step.tracks ? "\n" : "");
    }
}
