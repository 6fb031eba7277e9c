#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/run_context.h"
#include "export/bin_export.h"
#include "export/chd_export.h"
#include "catalogue/device_layouts.h"
#include "scan/set_listing.h"
#include "work/open_set.h"
#include "verify/redump_entry.h"

// Who takes the lock on the folder an export writes into, and how.
enum class FolderLocking { kWaited, kNotWaited, kTheCallers };

// An export for one device of a set listed for the title of row, into
// outFolder (made with the folders above it where missing; a separator at
// its end or not). entries are redump's checksums of the title's dumps (the
// built-in ones or a DAT's).
struct DeviceExportRequest {
    const SetListing& set;
    int row;
    const DeviceLayout& device;
    std::string outFolder;
    const std::vector<RedumpEntry>& entries;
    ExistingFiles existing;
    ToolOutput toolOutput;
    // The audio written as the dump it matches at one read offset has it:
    // shifted by that offset, the samples then missing at the disc's ends
    // silence, as a drive that corrects its offset reads them.
    bool correctOffset = false;
    // A BIN/CUE export's files left as drafts for the caller to put in
    // place (a CHD, which its tool writes, is always placed at once), and
    // the names other exports of the run are still to take.
    Placing placing = Placing::kNow;
    std::function<bool(const std::string& path)> takenByThisRun = nullptr;
    ReplaceQuestion mayReplace = nullptr;  // with existing kAsked
    // The lock on outFolder that keeps other runs from writing into it
    // meanwhile: taken by the export once the folder is made, waiting for
    // another run that holds it or leaving the export busy; or the caller's,
    // who holds it for all its exports there (a library's run).
    FolderLocking folderLock = FolderLocking::kWaited;
};

// Why an export wrote nothing.
enum class ExportRefusal {
    kNone,
    kNotAtSizes,      // the files are not at their title's sizes: a repair first
    kNotExportable,   // a track's file is of the other kind than its slot's: the files are out of track order
    kFolderUnusable,  // the folder to write into could not be made
    kOffsetUnverified,  // the audio's offset was to be corrected, and no dump matches it at one
    kDeviceCannotRead,  // the device's loader could read no sheet of the disc, or would take it for another region
    // Another program holds a track's file, so it could not be read now, or
    // another run writes into the folder (the failure says which).
    kBusy,
    kFailed,          // writing failed, or the files are there already: the failure says which
};

struct DeviceExportOutcome {
    ExportRefusal refusal;
    std::string name;   // of the files (and of the game's folder)
    std::string place;  // the folder written into, or the CHD's path
    int32_t shiftedSamples = 0;  // how far the audio was shifted
    // A BIN/CUE export's CRC-32 of each file as written (as exportBinCue
    // gives them); none for a CHD, which its tool writes.
    std::vector<uint32_t> fileCrcs;
    std::vector<DraftFile> drafts;  // placed by the caller: the files to put in place, in order
    // The paths of the files written (the track files, then the sheet; or
    // the CHD), once the export has come to writing them.
    std::vector<std::string> files;
    KeptFault failure;  // with a refusal, the first event that said why
};

// The export of a set as it is, which its opening found exact (every track
// an ISO or a WAV file of CD audio in the canonical layout): at its title's
// sizes and each file of its slot's kind, else nothing is written and the
// events say why. Each data track is first compared with the dumps
// as verify compares it: one that matches is written as that dump lays its
// files out (their sizes, the pregap's length and form) and the files take
// the dump's name; otherwise they are named as redump names the title's first
// dump, or after the title. Asked to correct the audio's read offset, the
// audio tracks are compared as verify compares them: only where every one
// matches one dump at one offset is the audio written shifted by it, in that
// dump's layout and under its name; otherwise nothing is written. Then the
// device's layout: a folder of the game's
// own where it wants one, one BIN a track or one for the disc (where the
// loader could not read the sheet of one a track), WAV files for the audio
// where the device takes those, or a CHD; a device that takes the region from
// the path gets "(USA)" in a US game's files' name. An export that fails
// takes back the folders it made.
DeviceExportOutcome exportForDevice(const RunContext& run, const DeviceExportRequest& request);
