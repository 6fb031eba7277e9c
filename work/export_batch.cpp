#include "work/export_batch.h"

#include <algorithm>
#include <utility>

#include "platform/folders.h"

void ExportBatch::add(ExportRecord::Entry entry, std::vector<DraftFile> drafts) {
    entry.awaitingPlace = true;
    record_->note(entry);
    std::lock_guard<std::mutex> held(lock_);
    pending_.push_back(Pending{std::move(entry), std::move(drafts)});
}

std::vector<ExportBatch::Placed> ExportBatch::place(const SystemCalls& system, const std::vector<std::string>& sets) {
    std::vector<Pending> taken;
    {
        std::lock_guard<std::mutex> held(lock_);
        for (const std::string& set : sets) {
            for (auto pending = pending_.begin(); pending != pending_.end(); ++pending) {
                if (pending->entry.set != set) continue;
                taken.push_back(std::move(*pending));
                pending_.erase(pending);
                break;
            }
        }
    }
    std::vector<Placed> placed;
    for (const Pending& pending : taken) placed.push_back(Placed{pending.entry.set, CollectedAs::kExported, 0, {}});
    // A set that is not put in place stays begun: what it left is the next
    // run's to replace.
    auto leaveBegun = [this](const Pending& pending) {
        record_->note(ExportRecord::Entry{pending.entry.set, pending.entry.device, false, {}});
    };
    // Begun on the disk before any file takes its name, so that a name
    // found there after a loss of power is known for this set's.
    Attempt begun = record_->save(system);
    if (!begun) {
        for (size_t k = 0; k < taken.size(); ++k) {
            for (const DraftFile& file : taken[k].drafts) (void)system.removeFile(file.draft.c_str());
            leaveBegun(taken[k]);
            placed[k].as = CollectedAs::kRecordUnwritable;
            placed[k].errorCode = begun.errorCode;
        }
        return placed;
    }
    // What goes wrong is each set's failure, its record's to say: a batch
    // tells no one.
    UnheardEvents unheard;
    RunContext run{system, unheard};
    // The drafts on the disk before any takes its name, so that no name
    // ever stands for bytes a loss of power can take back.
    std::vector<const char*> drafts;
    for (const Pending& pending : taken) {
        for (const DraftFile& file : pending.drafts) drafts.push_back(file.draft.c_str());
    }
    SystemResult flushed = system.flushWritten(drafts.data(), static_cast<uint32_t>(drafts.size()));
    // Then the renames, and their folders, flushed together: the files and
    // the folders that gained them (a game's own folder, made by its export,
    // is an entry of the folder above).
    std::vector<std::string> placedNames;
    for (size_t k = 0; k < taken.size(); ++k) {
        if (!flushed) {
            tellFault(run, &placed[k].failure, event::WritingFailed{taken[k].drafts.back().path, flushed.code});
            for (const DraftFile& file : taken[k].drafts) (void)system.removeFile(file.draft.c_str());
            leaveBegun(taken[k]);
            placed[k].as = CollectedAs::kFailed;
            continue;
        }
        if (placeDrafts(run, taken[k].drafts, &placed[k].failure) != 0) {
            leaveBegun(taken[k]);
            placed[k].as = CollectedAs::kFailed;
            continue;
        }
        for (const DraftFile& file : taken[k].drafts) {
            size_t end = file.path.size();
            while (end > 0 && !isPathSeparator(file.path[end - 1])) --end;
            std::string folder = file.path.substr(0, end);
            for (const std::string& name : {file.path, folder}) {
                if (std::find(placedNames.begin(), placedNames.end(), name) == placedNames.end()) {
                    placedNames.push_back(name);
                }
            }
        }
    }
    if (!flushed) return placed;
    std::vector<const char*> names;
    for (const std::string& name : placedNames) names.push_back(name.c_str());
    flushed = system.flushWritten(names.data(), static_cast<uint32_t>(names.size()));
    for (size_t k = 0; k < taken.size(); ++k) {
        if (placed[k].as != CollectedAs::kExported) continue;
        if (!flushed) {
            tellFault(run, &placed[k].failure, event::WritingFailed{taken[k].drafts.back().path, flushed.code});
            leaveBegun(taken[k]);
            placed[k].as = CollectedAs::kFailed;
            continue;
        }
        taken[k].entry.awaitingPlace = false;
        record_->note(taken[k].entry);
    }
    if (!flushed) return placed;
    Attempt ended = record_->save(system);
    for (Placed& set : placed) {
        if (set.as != CollectedAs::kExported || ended) continue;
        set.as = CollectedAs::kRecordUnwritable;
        set.errorCode = ended.errorCode;
    }
    return placed;
}
