#pragma once
#include <cstdint>

// One step of long work on a set: which kind, which track (from 1) of how
// many, its name, and how much of that track is done. A scan measuring its
// compressed tracks (each decoded through for its length) tells each as one
// unit, the track its number among them. A run over a library tells each set
// it looks at (kLibrary): track is the set's number, tracks how many there
// are (0 where they were not counted first), name its folder, and done the
// bytes its exports have written so far.
enum class Work { kMeasuring, kDecoding, kExporting, kVerifying, kRepairing, kLibrary };

struct ProgressStep {
    Work work;
    uint32_t track;
    uint32_t tracks;
    const char* name;  // the track file being read
    uint64_t done;     // units of this track done so far
    uint64_t total;    // its units; done == total at its end
};

// How the engine tells a front end how far long work is, as it goes: the
// command line draws a line on a terminal, a window a bar, a test records.
// The engine says nothing of how it is shown.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void advance(const ProgressStep& step) = 0;
    // Whether advance may be called from several threads at once (it keeps
    // counters that need no lock): tracks decoded side by side then tell it
    // without waiting for each other.
    virtual bool takesStepsFromAnyThread() const { return false; }
};
