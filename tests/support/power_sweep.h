#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/system_calls.h"

// A run cut by a loss of power after each change it makes (and before the
// first), and at each cut in every way the disk may stand then
// (support/disk_model.h: the changes of names not yet promised reaching it
// in order, none to all). Each such disk is put in the folders, and finish
// runs the work again and checks the end state; a disk met before is not
// tried again. A loss of power ends the process, so what the disk holds at
// a cut is what the calls before it made: one run shows every cut. Both
// runs' flushes skip the real disk, which the model stands in for.
struct PowerCutSweep {
    std::vector<std::string> folders;  // what the disk model watches
    std::function<void()> prepare;     // the folders as they are before the run
    std::function<void(const SystemCalls&)> run;
    // The next run, through the calls given, and the end state's checks.
    std::function<void(const SystemCalls&)> finish;
};

struct PowerCuts {
    int calls = 0;  // the run's
    int disks = 0;  // the ways the disk stood at the cuts, each tried
    // Each file of a run never cut that a cut left under its name with bytes
    // that never reached the disk: "after CHANGE, R of P names: PATH".
    std::vector<std::string> unwritten;
    std::string unwrittenLines() const;  // one a line, for a failure's message
};

PowerCuts sweepPowerCuts(const PowerCutSweep& sweep);
