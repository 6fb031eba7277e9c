#include "work/collection_export.h"

#include <vector>

#include "platform/folders.h"
#include "work/export_batch.h"
#include "work/file_checksum.h"

namespace {

std::string under(const std::string& folder, const std::string& path) {
    return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
}

// The set's track files as they are: their names, sizes and times, folded
// into one number (FNV-1a). Any of them written since the export, even at
// its size (a better dump of the same title has the same sizes), changes it.
uint64_t setStampOf(const SystemCalls& system, const SetListing& set) {
    uint64_t stamp = 14695981039346656037ull;
    auto fold = [&stamp](const void* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            stamp = (stamp ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
        }
    };
    for (uint32_t k = 0; k < set.count; ++k) {
        FileStatus status{FileKind::kMissing, 0, 0, 0};
        (void)system.fileStatus(set.pathOf(k).c_str(), &status);
        fold(set.files[k].name, std::char_traits<char>::length(set.files[k].name) + 1);
        fold(&status.size, sizeof status.size);
        fold(&status.modified, sizeof status.modified);
    }
    return stamp == 0 ? 1 : stamp;  // 0 is a record's "not known"
}

// What became of one file of an export that ended: there as written, changed
// (by its size or, when its time changed, by its CRC-32), or missing. A file
// whose time alone changed is there as written, with its new time.
enum class FileNow { kAsWritten, kChanged, kMissing };

FileNow fileNow(const SystemCalls& system, const std::string& folder, ExportRecord::File* file) {
    FileStatus status;
    std::string path = folder + file->path;
    if (!system.fileStatus(path.c_str(), &status) || status.kind == FileKind::kMissing) return FileNow::kMissing;
    if (status.size != file->size) return FileNow::kChanged;
    if (!file->checksummed || status.modified == file->modified) return FileNow::kAsWritten;
    uint32_t crc = 0;
    if (!crc32OfFile(system, path, &crc) || crc != file->crc) return FileNow::kChanged;
    file->modified = status.modified;
    return FileNow::kAsWritten;
}

// The record of a file under folder as it is (or as its draft is, where it
// is one still): its size, time and CRC-32, the sum as it was written where
// known, else read from the file.
ExportRecord::File recordedFile(const SystemCalls& system, const std::string& folder, const std::string& path,
                                const uint32_t* writtenCrc = nullptr, const std::string* draft = nullptr) {
    FileStatus status{FileKind::kMissing, 0, 0, 0};
    (void)system.fileStatus(draft != nullptr ? draft->c_str() : (folder + path).c_str(), &status);
    ExportRecord::File file{path, status.size, status.modified};
    if (writtenCrc != nullptr) {
        file.crc = *writtenCrc;
        file.checksummed = true;
    } else {
        file.checksummed = crc32OfFile(system, folder + path, &file.crc).done;
    }
    return file;
}

// The files an export that ended wrote (or left as drafts, in the same
// order), under folder, as recorded.
std::vector<ExportRecord::File> filesWritten(const SystemCalls& system, const DeviceExportOutcome& outcome,
                                             const std::string& folder) {
    const std::vector<std::string>& paths = outcome.files;
    bool summed = outcome.fileCrcs.size() == paths.size();
    bool drafts = outcome.drafts.size() == paths.size();
    std::vector<ExportRecord::File> files;
    for (size_t k = 0; k < paths.size(); ++k) {
        const uint32_t* written = summed ? &outcome.fileCrcs[k] : nullptr;
        files.push_back(recordedFile(system, folder, under(folder, paths[k]), written,
                                     drafts ? &outcome.drafts[k].draft : nullptr));
    }
    return files;
}

}  // namespace

CollectionExport exportToCollection(const RunContext& run, DeviceExportRequest request, ExportRecord* record,
                                    bool force, ExportBatch* batch) {
    const SystemCalls& system = run.system;
    std::string folder = asFolderPath(request.outFolder);
    std::string set = request.set.folder, device = request.device.name;
    CollectionExport done{CollectedAs::kExported, DeviceExportOutcome{ExportRefusal::kNone, "", "", 0, {}, {}, {}, {}}, "", 0, 0};
    ExportRecord::Entry entry;
    // Files the record says are this set's export may be written over.
    bool ours = record->find(set, device, &entry);
    uint64_t setStamp = setStampOf(system, request.set);
    if (ours && entry.ended) {
        // An entry of an earlier version knows no stamp, nor its files' sums:
        // they are taken as they are, once their sizes are.
        ExportRecord::Entry now = entry;
        bool changed = false, missing = false, refreshed = entry.setStamp == 0;
        for (ExportRecord::File& file : now.files) {
            uint64_t recordedTime = file.modified;
            FileNow found = fileNow(system, folder, &file);
            changed = changed || found == FileNow::kChanged;
            missing = missing || found == FileNow::kMissing;
            refreshed = refreshed || file.modified != recordedTime;
        }
        bool setChanged = entry.setStamp != 0 && entry.setStamp != setStamp;
        if (!changed && !missing && !setChanged && !force) {
            done.as = CollectedAs::kAlreadyThere;
            if (!refreshed) return done;
            // The sums an earlier version's entry lacks, and times that
            // changed with the bytes as they were: the files are not read
            // again next time.
            for (ExportRecord::File& file : now.files) {
                if (!file.checksummed) file = recordedFile(system, folder, file.path);
            }
            now.setStamp = setStamp;
            Attempt saved = record->put(system, now);
            if (!saved) {
                done.as = CollectedAs::kRecordUnwritable;
                done.errorCode = saved.errorCode;
            }
            return done;
        }
        if ((changed || setChanged) && !force) {
            done.as = changed ? CollectedAs::kChangedSince : CollectedAs::kSetChangedSince;
            return done;
        }
    }
    // Marked begun first: a run stopped among the writes leaves files the
    // next one knows for this set's. An export that writes nothing puts the
    // record back as it was. In a batch the mark is written with the
    // batch's, before any of its files takes its name: until then they are
    // drafts only. A CHD, which its tool writes, takes its name at once.
    auto putBack = [&] { (void)(ours ? record->put(system, entry) : record->erase(system, set, device)); };
    ExportRecord::Entry begun{set, device, false, {}};
    if (batch != nullptr && request.device.format != ImageFormat::kChd) {
        record->note(begun);
        request.placing = Placing::kByTheCaller;
        request.takenByThisRun = [record, &folder](const std::string& path) {
            return record->awaitsPlace(under(folder, path));
        };
    } else if (Attempt marked = record->put(system, begun); !marked) {
        done.as = CollectedAs::kRecordUnwritable;
        done.errorCode = marked.errorCode;
        return done;
    }
    // Files of its names that are there already: another set's export's
    // are never written over, files no record knows only when forced, and
    // this set's own (an export stopped, or changed since) are its to
    // replace. The export asks before it writes anything.
    request.existing = ExistingFiles::kAsked;
    request.mayReplace = [&](const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            std::string owner = record->ownerOf(under(folder, path), set, device);
            if (!owner.empty()) {
                done.as = CollectedAs::kNameTaken;
                done.otherSet = owner;
                return false;
            }
        }
        if (ours || force) return true;
        done.as = CollectedAs::kExistsAlready;
        return false;
    };
    done.outcome = exportForDevice(run, request);
    if (done.as == CollectedAs::kNameTaken || done.as == CollectedAs::kExistsAlready) {
        putBack();
        return done;
    }
    if (done.outcome.refusal != ExportRefusal::kNone) {
        // A sheet the device's loader cannot read is no repair's to mend:
        // the set fails, as one whose writing failed does.
        bool failed = done.outcome.refusal == ExportRefusal::kFailed ||
                      done.outcome.refusal == ExportRefusal::kDeviceCannotRead;
        done.as = failed ? CollectedAs::kFailed : CollectedAs::kRefused;
        // A refused set wrote nothing; a failed export may have left files
        // the next run finishes, which the mark keeps this set's.
        if (done.as == CollectedAs::kRefused || done.outcome.refusal == ExportRefusal::kDeviceCannotRead) putBack();
        return done;
    }
    std::vector<ExportRecord::File> files = filesWritten(system, done.outcome, folder);
    for (const ExportRecord::File& file : files) done.bytes += file.size;
    ExportRecord::Entry ended{set, device, true, std::move(files), setStamp};
    if (!done.outcome.drafts.empty()) {
        batch->add(std::move(ended), std::move(done.outcome.drafts));
        done.awaitingPlace = true;
        return done;
    }
    Attempt saved = record->put(system, std::move(ended));
    if (!saved) {
        done.as = CollectedAs::kRecordUnwritable;
        done.errorCode = saved.errorCode;
    }
    return done;
}
