#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/device_layouts.h"
#include "core/run_context.h"
#include "library/library_walk.h"
#include "export/system_card.h"
#include "verify/redump_entry.h"
#include "work/collection_export.h"
#include "work/collection_report.h"
#include "work/open_set.h"
#include "work/set_verify.h"
#include "work/set_work.h"

// What a library run does with each of its sets.
enum class LibraryWork { kCheck, kRepair, kVerify, kExport };

// A run over every set under a library's root.
struct LibraryJob {
    std::string root;  // any form of the folder's path
    LibraryWork work = LibraryWork::kCheck;
    // How far an audio track may be off for a title to fit, and the largest
    // change a repair may make to one.
    uint32_t limitBytes = 0;
    DataCuts dataCuts = DataCuts::kRefused;
    // verify and export: redump's checksums from a DAT; null for the
    // built-in ones.
    const std::vector<RedumpEntry>* fromDat = nullptr;
    // export: the device and the folder written into (ending in the path
    // separator); whether a set that needs it is repaired first, files of
    // an export's names replaced, and the audio's offset corrected.
    const DeviceLayout* device = nullptr;
    std::string target;
    bool repairFirst = false;
    bool force = false;
    bool correctOffset = false;
    // Whether the sets are counted before any is worked on, so that each is
    // "set N of M" (a walk of the folders alone, before the one that works).
    bool countFirst = false;
    // Whether a set's own work tells its progress (each track of a decode,
    // an export) on the run's events, besides the sets'.
    bool trackProgress = false;
};

// What became of one folder of a library.
struct LibrarySet {
    std::string folder;  // ending in the path separator
    bool readable = true;
    bool pathTooLong = false;  // an unreadable folder's why: too deep, its name lost, or errorCode
    bool nameLost = false;
    uint32_t errorCode = 0;
    int row = -1;  // the set's title; -1 where none was chosen
    // The set's status and each track's check: as opened, or as the repair
    // left it (with what it did to each track).
    SetResult set{SetStatus::kUnreadable, SetFindings{}, {}, 0, false, "", ""};
    // Where no title was chosen: the listing and the titles it fits.
    std::shared_ptr<const FolderIdentity> identity;
    bool repaired = false;  // a repair ran (export --repair: set says what it did)
    bool verified = false;
    SetVerification verification{};
    bool exportTried = false;
    CollectionExport exported{};
    // The work was ended by the run's stop: whatever it began was taken back.
    bool stopped = false;
};

// Hears a library run's sets, each once its work is done, in the order the
// walk found them (an export's once its files are in place and on the
// disk). Never two calls at once.
class LibraryListener {
public:
    virtual ~LibraryListener() = default;
    virtual void setDone(const LibrarySet& set) = 0;
};

// How a library run ended.
struct LibraryOutcome {
    bool rootUnusable = false;  // the root is no folder: nothing was looked at
    // export: the folder written into could not be made, or its record read
    // (recordError, 0 for a file that is no record): nothing was exported.
    bool recordUnusable = false;
    uint32_t recordError = 0;
    bool stopped = false;  // the run's stop ended the walk: sets after the last one heard were not looked at
    uint32_t sets = 0;     // heard
    CollectionReport collection;  // verify: what the sets hold of the DAT's discs
    // verify: the DAT's discs, or the built-in data's (whose entries they
    // point into are kept here).
    std::vector<RedumpEntry> builtInEntries;
    std::vector<DatDisc> discs;
    // export: each set whose export is in the target (written now, or
    // before), by its title and the folder its files are in, in the walk's
    // order: the games the System Cards are placed for.
    std::vector<ExportedGame> exported;
};

// Walks the job's root (see walkLibrary): every folder that holds track
// files is a set, opened (locked first where the work changes it) and
// identified; each identified one is checked, repaired, verified or
// exported as the job asks, the others told as they are (unreadable,
// unknown, unfit, ambiguous), and no set's failure stops the others. An
// export works on two sets at a time (never two that may take one name),
// each set's files put in place in batches, and keeps the record at the
// target's top. The run's stop ends the work before its next set, and each
// set's work between its tracks. The run's events hear another run's
// working on a set, and the progress of the sets (kLibrary: each set as it
// is looked at, and the bytes written as sets are done) and, where the job
// asks, of their tracks; nothing else a set's work tells.
LibraryOutcome runLibrary(const RunContext& run, const LibraryJob& job, LibraryListener& listener);

// The sets under root (its folders that hold track files and can be read),
// counted by a walk that reads folders alone.
uint32_t countLibrarySets(const SystemCalls& system, const std::string& root);
