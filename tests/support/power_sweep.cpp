#include "support/power_sweep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/disk_model.h"
#include "support/fake_system.h"

namespace fs = std::filesystem;

namespace {

// The files the folders hold, as the disk model names them.
std::set<std::string> filesIn(const std::vector<std::string>& folders) {
    std::set<std::string> files;
    for (const std::string& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) files.insert(fs::absolute(entry.path()).lexically_normal().string());
        }
    }
    return files;
}

}  // namespace

PowerCuts sweepPowerCuts(const PowerCutSweep& sweep) {
    PowerCuts found;
    sweep.prepare();
    DiskModel disk(sweep.folders);
    {
        FakeSystem system;
        system.watch = &disk;
        system.flushesReachTheDisk = false;
        sweep.run(system.calls());
        found.calls = system.allCalls;
    }
    EXPECT_TRUE(disk.unmodelledCalls().empty()) << disk.unmodelledCalls().front();
    std::set<std::string> finalNames = filesIn(sweep.folders);
    std::set<std::string> tried;
    FakeSystem next;
    next.flushesReachTheDisk = false;
    for (int moment = 0; moment < disk.moments(); ++moment) {
        int pending = disk.pendingNames(moment);
        for (int reached = 0; reached <= pending; ++reached) {
            std::string cut = "after " + disk.after(moment) + ", " + std::to_string(reached) + " of " +
                              std::to_string(pending) + " names";
            for (const std::string& path : disk.unwrittenUnderFinalNames(moment, reached, finalNames)) {
                found.unwritten.push_back(cut + ": " + path);
            }
            if (!tried.insert(disk.diskAt(moment, reached)).second) continue;
            SCOPED_TRACE("power lost " + cut);
            disk.cut(moment, reached);
            sweep.finish(next.calls());
            ++found.disks;
            if (::testing::Test::HasFailure()) return found;
        }
    }
    return found;
}

std::string PowerCuts::unwrittenLines() const {
    std::string lines;
    for (const std::string& found : unwritten) lines += found + "\n";
    return lines;
}
