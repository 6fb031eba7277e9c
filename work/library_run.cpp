#include "work/library_run.h"

#include <chrono>
#include <memory>
#include <mutex>

#include "catalogue/redump_table.h"
#include "decode/compressed_tracks.h"
#include "platform/folders.h"
#include "scan/track_scan.h"
#include "verify/redump_dumps.h"
#include "work/export_batch.h"
#include "work/export_record.h"
#include "work/sets_side_by_side.h"

namespace {

// Two sets at a time: one's reading and flushing overlaps the other's
// writing (bench/collection_bench measures it against one at a time).
constexpr uint32_t kSetsSideBySide = 2;
// How much a batch of sets holds before it is put in place: each flush of
// the disk while others write stalls the work for seconds on a virtual
// machine's disk (bench/collection_bench: 200 small sets took 1.28 times the
// copy with batches of 4 GiB, 1.14 with 16), and a run stopped does no more
// than a batch again.
constexpr uint64_t kBatchBytes = uint64_t(16) << 30;
constexpr uint32_t kBatchSets = 256;
// A slow card takes minutes for 16 GiB: sets wait no longer than this.
constexpr std::chrono::seconds kBatchWait{30};

// What each set's work tells, on its way to the run's events: a library run
// tells no set's report (its record is the set's line), only another run's
// working on a set, and progress: the sets', and where the job asks their
// tracks'. Sets worked on side by side tell progress one at a time, unless
// the run's takes steps from any thread.
class LibraryEvents : public Events {
public:
    LibraryEvents(Events& events, bool trackProgress)
        : events_(events), trackProgress_(trackProgress), oneAtATime_(!events.takesStepsFromAnyThread()) {}

    void tell(const Event& event) override {
        if (std::holds_alternative<event::WaitingForAnotherRun>(event)) events_.tell(event);
    }
    void scanned(const SetListing&, int) override {}
    void advance(const ProgressStep& step) override {
        if (step.work != Work::kLibrary && !trackProgress_) return;
        if (!oneAtATime_) {
            events_.advance(step);
            return;
        }
        std::lock_guard<std::mutex> held(lock_);
        events_.advance(step);
    }
    bool takesStepsFromAnyThread() const override { return true; }

private:
    Events& events_;
    bool trackProgress_;
    bool oneAtATime_;
    std::mutex lock_;
};

// The names of the DAT's dumps that fit the disc of row.
std::vector<std::string> titleDiscsOf(int row, const std::vector<RedumpEntry>& entries) {
    std::vector<std::string> names;
    for (const RedumpDump& dump : dumpsOfDisc(row, entries)) names.push_back(dump.name);
    return names;
}

// The folder a set's export in the record is in: its sheet's (or its CHD's).
std::string exportFolderOf(const ExportRecord& record, const std::string& target, const std::string& set,
                           const DeviceLayout& device) {
    ExportRecord::Entry entry;
    if (!record.find(asFolderPath(set), device.name, &entry) || !entry.ended || entry.files.empty()) return "";
    std::string path = asFolderPath(target) + entry.files.back().path;
    size_t cut = path.size();
    while (cut > 0 && !isPathSeparator(path[cut - 1])) --cut;
    return path.substr(0, cut);
}

// What the runs over one library share.
struct LibraryShared {
    const LibraryJob& job;
    const RunContext& run;  // each set's: its events are the library's
    LibraryOutcome& outcome;
    ExportRecord* record;
    ExportBatch* batch;
};

bool notYetAtSizes(SetStatus status) { return isRepairable(status) && status != SetStatus::kExact; }

void verifyOne(LibraryShared& shared, OpenedSet* opened, LibrarySet* set) {
    const LibraryJob& job = shared.job;
    int row = set->row;
    std::vector<RedumpEntry> builtIn = job.fromDat != nullptr ? std::vector<RedumpEntry>{} : builtInRedumpEntries(row);
    const std::vector<RedumpEntry>& entries = job.fromDat != nullptr ? *job.fromDat : builtIn;
    if (set->set.status == SetStatus::kExact) {
        set->verification = verifySet(shared.run, opened->listing(), row, entries);
        set->verified = true;
        shared.outcome.collection.addVerified(set->verification, titleDiscsOf(row, entries));
    } else if (notYetAtSizes(set->set.status)) {
        shared.outcome.collection.addNotAtSizes(titleDiscsOf(row, entries));
    } else if (set->set.status == SetStatus::kBusy) {
        shared.outcome.collection.addBusy(titleDiscsOf(row, entries));
    }
}

void exportOne(LibraryShared& shared, OpenedSet* opened, LibrarySet* set) {
    const LibraryJob& job = shared.job;
    const RunContext& run = shared.run;
    SetListing* listing = &opened->listing();
    SetListing relisted;
    if (job.repairFirst && notYetAtSizes(set->set.status)) {
        set->set = repairOpenedSet(run, opened, SetOptions{SetWork::kRepair, job.limitBytes, job.dataCuts});
        set->repaired = true;
        set->stopped = set->set.findings.stopped;
        if (set->set.status != SetStatus::kRepaired) return;
        // The set as the repair left it: its decoded tracks are WAV files
        // now, listed without a decode.
        relisted = listTrackFiles(run, opened->listing().folder.c_str(), compressedTracks());
        listing = &relisted;
    } else if (set->set.status != SetStatus::kExact) {
        return;
    }
    std::vector<RedumpEntry> builtIn =
        job.fromDat != nullptr ? std::vector<RedumpEntry>{} : builtInRedumpEntries(set->row);
    const std::vector<RedumpEntry>& entries = job.fromDat != nullptr ? *job.fromDat : builtIn;
    DeviceExportRequest request{*listing, set->row, *job.device, job.target, entries, ExistingFiles::kKept,
                                ToolOutput::kKeptForErrors, job.correctOffset};
    request.folderLock = FolderLocking::kTheCallers;
    set->exportTried = true;
    set->exported = exportToCollection(run, request, shared.record, job.force, shared.batch);
    const KeptFault& failure = set->exported.outcome.failure;
    set->stopped = set->exported.as == CollectedAs::kFailed && failure.has_value() &&
                   std::holds_alternative<event::ExportStopped>(*failure);
}

void workOnOne(LibraryShared& shared, OpenedSet* opened, LibrarySet* set) {
    const LibraryJob& job = shared.job;
    switch (job.work) {
        case LibraryWork::kCheck:
            return;
        case LibraryWork::kRepair:
            set->set = repairOpenedSet(shared.run, opened, SetOptions{SetWork::kRepair, job.limitBytes, job.dataCuts});
            set->repaired = isRepairable(opened->check.status);
            set->stopped = set->set.findings.stopped;
            return;
        case LibraryWork::kVerify:
            verifyOne(shared, opened, set);
            return;
        case LibraryWork::kExport:
            exportOne(shared, opened, set);
            return;
    }
}

// The sets' exports that await their place put in place together, each
// set's record told what became of it.
void settle(const SystemCalls& system, ExportBatch* batch, std::vector<LibrarySet*>& sets) {
    std::vector<std::string> folders;
    for (const LibrarySet* set : sets) folders.push_back(set->folder);
    std::vector<ExportBatch::Placed> placed = batch->place(system, folders);
    for (LibrarySet* set : sets) {
        set->exported.awaitingPlace = false;
        for (ExportBatch::Placed& one : placed) {
            if (one.set != set->folder || one.as == CollectedAs::kExported) continue;
            set->exported.as = one.as;
            set->exported.errorCode = one.errorCode;
            set->exported.outcome.failure = std::move(one.failure);
            set->exported.bytes = 0;
        }
    }
}

}  // namespace

uint32_t countLibrarySets(const SystemCalls& system, const std::string& root) {
    uint32_t count = 0;
    walkLibrary(system, root, [&count](const LibraryFolder& found) { count += found.readable ? 1 : 0; });
    return count;
}

LibraryOutcome runLibrary(const RunContext& run, const LibraryJob& job, LibraryListener& listener) {
    LibraryOutcome outcome;
    const SystemCalls& system = run.system;
    if (!isFolder(system, job.root.c_str())) {
        outcome.rootUnusable = true;
        return outcome;
    }
    std::string root = asFolderPath(job.root);
    ExportRecord record;
    bool exporting = job.work == LibraryWork::kExport;
    // The folder written into is this run's alone until it ends: a second
    // run's exports would take the names this one's take, and its record
    // would overwrite this one's. Its record is read once it is locked.
    FolderLock targetLock(system);
    FileStatus target{FileKind::kMissing, 0, 0, 0};
    if (exporting) {
        SystemResult made = makeFolders(system, job.target, true);
        if (made) {
            bool busy = false;
            targetLock =
                lockFolderForChange(run, job.target.c_str(), FolderChange::kExport, job.waitForOtherRuns, &busy);
            if (busy) {
                outcome.targetBusy = true;
                return outcome;
            }
            (void)system.fileStatus(job.target.c_str(), &target);
        }
        Attempt loaded = made ? record.load(system, job.target) : Attempt::of(made);
        if (!loaded) {
            outcome.recordUnusable = true;
            outcome.recordError = loaded.errorCode;
            return outcome;
        }
    }
    // A set in the folder written into is in a folder this run holds the
    // lock of already.
    auto inTarget = [&](const std::string& folder) {
        FileStatus status;
        return target.kind == FileKind::kFolder && system.fileStatus(folder.c_str(), &status) &&
               status.kind == FileKind::kFolder && status.device == target.device && status.identity == target.identity;
    };
    if (job.work == LibraryWork::kVerify) {
        if (job.fromDat == nullptr) outcome.builtInEntries = allBuiltInRedumpEntries();
        outcome.discs = datDiscsOf(job.fromDat != nullptr ? *job.fromDat : outcome.builtInEntries);
    }
    bool change = job.work == LibraryWork::kRepair || (exporting && job.repairFirst);
    // Sets worked on side by side leave their files in a batch, put in place
    // and on the disk together; a repair works on one set at a time (the
    // walk holds its folder's lock), each put in place as it ends.
    bool sideBySide = exporting && !change;
    ExportBatch batch(&record);
    LibraryEvents events(run.events, job.trackProgress);
    // A set is opened whole, the stop looked at between sets; its work hears
    // the stop between its tracks.
    RunContext openRun{system, events};
    RunContext setRun = run.heardBy(events);
    LibraryShared shared{job, setRun, outcome, &record, sideBySide ? &batch : nullptr};
    // Every folder the walk hands on is a set's line, one it cannot read too.
    uint32_t count = 0;
    if (job.countFirst) walkLibrary(system, root, [&count](const LibraryFolder&) { ++count; });

    uint32_t number = 0;
    uint64_t written = 0;
    auto tellSet = [&](const std::string& folder) {
        events.advance(ProgressStep{Work::kLibrary, number, count, folder.c_str(), written, 0});
    };
    // The sets whose export is in the target, for the System Cards their
    // games need.
    std::vector<std::pair<int, std::string>> exported;
    auto handOn = [&](LibrarySet& set) {
        ++outcome.sets;
        CollectedAs as = set.exported.as;
        if (set.exportTried && (as == CollectedAs::kExported || as == CollectedAs::kAlreadyThere)) {
            exported.emplace_back(set.row, set.folder);
        }
        if (set.exported.bytes > 0) {
            written += set.exported.bytes;
            tellSet(set.folder);
        }
        listener.setDone(set);
    };
    LibrarySettling settling{[&system, &batch](std::vector<LibrarySet*>& sets) { settle(system, &batch, sets); },
                             kBatchBytes, kBatchSets, kBatchWait};
    {
        std::unique_ptr<SetsSideBySide> pool;
        if (sideBySide) {
            pool = std::make_unique<SetsSideBySide>(
                kSetsSideBySide, [&shared](OpenedSet* opened, LibrarySet* set) { workOnOne(shared, opened, set); },
                handOn, &settling);
        }
        walkLibrary(system, root, [&](const LibraryFolder& found) {
            if (outcome.stopped || run.stopAsked()) {
                outcome.stopped = true;
                return;
            }
            LibrarySet set;
            set.folder = found.path;
            auto begun = [&] {
                ++number;
                tellSet(found.path);
            };
            if (pool != nullptr) {
                pool->whileHeld(begun);
            } else {
                begun();
            }
            if (!found.readable) {
                set.readable = false;
                set.pathTooLong = found.pathTooLong;
                set.nameLost = found.nameLost;
                set.errorCode = found.errorCode;
                pool != nullptr ? pool->add(std::move(set)) : handOn(set);
                return;
            }
            SetRequest request{found.path, -1, job.limitBytes, change ? SetUse::kRepair : SetUse::kCheck,
                               job.waitForOtherRuns, &found.entries};
            request.lockedByTheCaller = change && exporting && inTarget(found.path);
            auto opened = std::make_unique<OpenedSet>(openSet(openRun, request));
            set.row = opened->row;
            set.set = opened->check;
            if (set.row < 0) {
                set.identity = std::make_shared<const FolderIdentity>(std::move(opened->identity));
                pool != nullptr ? pool->add(std::move(set)) : handOn(set);
                return;
            }
            if (pool != nullptr) {
                pool->add(std::move(set), std::move(opened));
                return;
            }
            workOnOne(shared, opened.get(), &set);
            handOn(set);
        });
    }
    // Each set's export is in place now, with its record's entry.
    for (const auto& [row, folder] : exported) {
        std::string place = exportFolderOf(record, job.target, folder, *job.device);
        if (!place.empty()) outcome.exported.push_back(ExportedGame{row, place});
    }
    return outcome;
}
