#include "work/export_batch.h"

#include <utility>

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
    for (const Pending& pending : taken) placed.push_back(Placed{pending.entry.set, CollectedAs::kExported, 0, EventRecord()});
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
    std::vector<const char*> names;
    for (size_t k = 0; k < taken.size(); ++k) {
        RunContext run{system, placed[k].told};
        if (placeDrafts(run, taken[k].drafts) != 0) {
            leaveBegun(taken[k]);
            placed[k].as = CollectedAs::kFailed;
            continue;
        }
        for (const DraftFile& file : taken[k].drafts) names.push_back(file.path.c_str());
    }
    SystemResult flushed = system.flushWritten(names.data(), static_cast<uint32_t>(names.size()));
    for (size_t k = 0; k < taken.size(); ++k) {
        if (placed[k].as != CollectedAs::kExported) continue;
        if (!flushed) {
            placed[k].told.tell(event::WritingFailed{taken[k].drafts.back().path, flushed.code});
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
