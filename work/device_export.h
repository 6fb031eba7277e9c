#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/progress.h"
#include "export/bin_export.h"
#include "export/chd_export.h"
#include "export/device_layouts.h"
#include "report/report_log.h"
#include "scan/set_listing.h"
#include "verify/redump_entry.h"

// An export for one device of a set that a scan found at its title's sizes,
// into outFolder (made with the folders above it where missing; a separator
// at its end or not). entries are redump's checksums of the title's dumps
// (the built-in ones or a DAT's).
struct DeviceExportRequest {
    const SetListing& set;
    int row;
    const DeviceLayout& device;
    std::string outFolder;
    const std::vector<RedumpEntry>& entries;
    ExistingFiles existing;
    ToolOutput toolOutput;
    Progress* progress;  // may be null
    ReportSink& report;
};

struct DeviceExportOutcome {
    uint32_t failures;  // 0 or 1, the reason reported
    std::string name;   // of the files (and of the game's folder)
    std::string place;  // the folder written into, or the CHD's path
    bool folderUnusable = false;  // the folder to write into could not be made
};

// Each data track is first compared with the dumps as verify compares it:
// one that matches is written as that dump has it (its pregap's length and
// form) and the files take the dump's name; otherwise they are named as
// redump names the title's first dump, or after the title. Then the device's
// layout: a folder of the game's own where it wants one, one BIN a track or
// one for the disc, or a CHD.
DeviceExportOutcome exportForDevice(const DeviceExportRequest& request);
