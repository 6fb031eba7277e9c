#include "cli/terminal_progress.h"

#include <cstdio>

#include "cli/arguments/options.h"

namespace {

constexpr std::chrono::milliseconds kShownEvery{100};

}  // namespace

void TerminalProgress::advance(const ProgressStep& step) {
    if (!standardErrorIsTerminal()) return;
    if (step.work != shownWork_) {
        shownWork_ = step.work;
        shownTrack_ = 0;
    }
    int percent = step.total == 0 ? 100 : static_cast<int>(step.done * 100 / step.total);
    if (step.track == shownTrack_ && percent == shownPercent_) return;
    bool ended = step.done >= step.total;
    auto now = std::chrono::steady_clock::now();
    if (!ended && step.track <= shownTrack_ && now - shownAt_ < kShownEvery) return;
    shownTrack_ = step.track;
    shownPercent_ = percent;
    shownAt_ = now;
    switch (step.work) {
        case Work::kMeasuring:
            // A check learns a compressed track's length by decoding it through.
            std::fprintf(stderr, "\rChecking compressed track %u of %u: %s%s", step.track, step.tracks, step.name,
                         ended ? "\n" : "");
            return;
        case Work::kDecoding:
            std::fprintf(stderr, "\rDecoding track %u of %u: %s %3d%%%s", step.track, step.tracks, step.name, percent,
                         ended ? "\n" : "");
            return;
        case Work::kRepairing:
            // A track's repair is one step: it is told as it begins and ends.
            std::fprintf(stderr, "\rRepairing track %u of %u: %s%s", step.track, step.tracks, step.name,
                         ended && step.track == step.tracks ? "\n" : "");
            return;
        case Work::kVerifying:
            std::fprintf(stderr, "\rVerifying track %u of %u: %3d%%%s", step.track, step.tracks, percent,
                         ended ? "\n" : "");
            return;
        case Work::kExporting:
            std::fprintf(stderr, "\rExporting track %u of %u: %3d%%%s", step.track, step.tracks, percent,
                         ended && step.track == step.tracks ? "\n" : "");
            return;
        case Work::kLibrary:
            // A library's sets have a line of their own (runLibraryCommand's).
            return;
    }
}
