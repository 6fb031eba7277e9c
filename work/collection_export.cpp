#include "work/collection_export.h"

#include <memory>
#include <vector>

#include "catalogue/title_summary.h"
#include "export/cue_sheet.h"
#include "platform/folders.h"

namespace {

std::string under(const std::string& folder, const std::string& path) {
    return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
}

// The files an export that ended wrote, under folder, with their sizes.
std::vector<ExportRecord::File> filesWritten(const SystemCalls& system, const DeviceExportRequest& request,
                                             const DeviceExportOutcome& outcome, const std::string& folder) {
    std::vector<std::string> paths;
    if (request.device.format == ImageFormat::kChd) {
        paths.push_back(outcome.place);
    } else {
        std::string place = asFolderPath(outcome.place);
        for (const std::string& bin : binFileNames(outcome.name, summarizeTitle(request.row).trackCount,
                                                   binFilesFor(request.device, summarizeTitle(request.row).trackCount))) {
            paths.push_back(place + bin);
        }
        paths.push_back(place + outcome.name + ".cue");
    }
    std::vector<ExportRecord::File> files;
    for (const std::string& path : paths) {
        FileStatus status;
        uint64_t size = system.fileStatus(path.c_str(), &status) ? status.size : 0;
        files.push_back(ExportRecord::File{under(folder, path), size});
    }
    return files;
}

}  // namespace

CollectionExport exportToCollection(const RunContext& run, DeviceExportRequest request, ExportRecord* record,
                                    bool force) {
    const SystemCalls& system = run.system;
    std::string folder = asFolderPath(request.outFolder);
    std::string set = request.set.folder, device = request.device.name;
    CollectionExport done{CollectedAs::kExported, DeviceExportOutcome{ExportRefusal::kNone, "", ""}, "", 0, 0};
    const ExportRecord::Entry* entry = record->find(set, device);
    // Files the record says are this set's export may be written over.
    bool ours = entry != nullptr;
    if (entry != nullptr && entry->ended) {
        bool changed = false, missing = false;
        for (const ExportRecord::File& file : entry->files) {
            FileStatus status;
            if (!system.fileStatus((folder + file.path).c_str(), &status) || status.kind == FileKind::kMissing) {
                missing = true;
            } else if (status.size != file.size) {
                changed = true;
            }
        }
        if (!changed && !missing && !force) {
            done.as = CollectedAs::kAlreadyThere;
            return done;
        }
        if (changed && !force) {
            done.as = CollectedAs::kChangedSince;
            return done;
        }
    }
    // Marked begun first: a run stopped among the writes leaves files the
    // next one knows for this set's. An export that writes nothing puts the
    // record back as it was.
    std::unique_ptr<ExportRecord::Entry> before(entry != nullptr ? new ExportRecord::Entry(*entry) : nullptr);
    auto putBack = [&] {
        if (before != nullptr) {
            record->put(*before);
        } else {
            record->erase(set, device);
        }
        (void)record->save(system);
    };
    record->put(ExportRecord::Entry{set, device, false, {}});
    Attempt marked = record->save(system);
    if (!marked) {
        done.as = CollectedAs::kRecordUnwritable;
        done.errorCode = marked.errorCode;
        return done;
    }
    // First without replacing anything: the files of its name that are
    // there already are then known, and whose they are.
    ExistingFilesHeld held(run.events);
    request.existing = ExistingFiles::kKept;
    done.outcome = exportForDevice(run.heardBy(held), request);
    if (done.outcome.refusal == ExportRefusal::kFailed && !held.events.empty()) {
        for (const RecordedEvent& found : held.events) {
            const ExportRecord::Entry* owner = record->ownerOf(under(folder, found.name), set, device);
            if (owner != nullptr) {
                done.as = CollectedAs::kNameTaken;
                done.otherSet = owner->set;
                putBack();
                return done;
            }
        }
        if (!ours && !force) {
            done.as = CollectedAs::kExistsAlready;
            putBack();
            return done;
        }
        request.existing = ExistingFiles::kReplaced;
        done.outcome = exportForDevice(run, request);
    }
    if (done.outcome.refusal != ExportRefusal::kNone) {
        done.as = done.outcome.refusal == ExportRefusal::kFailed ? CollectedAs::kFailed : CollectedAs::kRefused;
        // A refused set wrote nothing; a failed export may have left files
        // the next run finishes, which the mark keeps this set's.
        if (done.as == CollectedAs::kRefused) putBack();
        return done;
    }
    std::vector<ExportRecord::File> files = filesWritten(system, request, done.outcome, folder);
    for (const ExportRecord::File& file : files) done.bytes += file.size;
    record->put(ExportRecord::Entry{set, device, true, std::move(files)});
    Attempt saved = record->save(system);
    if (!saved) {
        done.as = CollectedAs::kRecordUnwritable;
        done.errorCode = saved.errorCode;
    }
    return done;
}
