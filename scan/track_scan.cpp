#include "scan/track_scan.h"

#include <cstring>

#include "core/text_format.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/system_calls.h"
#include "scan/track_order.h"

namespace {

const char* const kTrackPatterns[] = {"*.ISO", "*.WAV", nullptr};

// Whether a name ends in the extension of one of the patterns ("*.EXT"),
// letter case aside.
bool matchesOne(const char* name, const char* const* patterns) {
    size_t length = std::strlen(name);
    for (; patterns != nullptr && *patterns != nullptr; ++patterns) {
        const char* extension = *patterns + 1;
        size_t size = std::strlen(extension);
        if (length < size) continue;
        size_t i = 0;
        while (i < size && (name[length - size + i] | 32) == (extension[i] | 32)) ++i;
        if (i == size) return true;
    }
    return false;
}

struct Listing {
    const RunContext& run;
    SetListing* set;
    uint32_t capacity;       // records the list has room for
    size_t referenceLength;  // of the first name listed
    const CompressedTracks* compressed;
    uint32_t compressedCount;  // the folder's compressed tracks, to be measured
    uint32_t measured;
};

// Whether an entry is a track, with its record's facts and the length its
// name counts with: as found, or for a compressed track as its WAV file will
// be.
bool takeEntry(const Listing& listing, const FolderFile& entry, bool isCompressed, TrackFile* record,
               size_t* length) {
    record->size = record->fileSize = entry.size;
    record->length = TrackLength::kOfFile;
    record->wave = WaveForm::kNotLooked;
    record->audioOffset = record->audioBytes = 0;
    record->errorCode = 0;
    record->fault = DecodeFault{};
    if (!isCompressed) {
        *length = entry.name.size();
        return true;
    }
    char wave[kMaxPath];
    waveNameOf(entry.name.c_str(), wave);
    FileStatus status;
    const std::string& folder = listing.set->folder;
    if (listing.run.system.fileStatus((folder + wave).c_str(), &status) && status.kind == FileKind::kRegular) {
        return false;
    }
    uint64_t size = 0;
    record->length = listing.compressed->waveSize(listing.run, folder.c_str(), entry.name.c_str(), &size,
                                                  &record->fault);
    // An undecodable file keeps its own size: what it holds, not a length
    // it would have.
    if (record->length != TrackLength::kUndecodable) record->size = size;
    *length = std::strlen(wave);
    return true;
}

// How many entries are compressed tracks to be measured, for the progress
// of a scan that decodes them.
uint32_t compressedCountOf(const Listing& listing, const std::vector<FolderFile>& entries) {
    if (listing.compressed == nullptr) return 0;
    uint32_t count = 0;
    for (const FolderFile& entry : entries) {
        if (entry.kind == FileKind::kRegular && matchesOne(entry.name.c_str(), listing.compressed->patterns)) ++count;
    }
    return count;
}

// Room for one record more: the list grows by doubling, in one pass over the
// folder, whatever its size. It starts with room for the largest title's
// tracks and then some, so that a set is never copied to a larger list.
bool makeRoom(Listing* listing) {
    SetListing& set = *listing->set;
    if (set.count < listing->capacity) return true;
    uint32_t capacity = listing->capacity == 0 ? 128 : listing->capacity * 2;
    TrackBlock grown(static_cast<TrackFile*>(listing->run.system.allocate(capacity * sizeof(TrackFile))),
                     TrackBlockRelease{&listing->run.system});
    if (grown == nullptr) {
        set.error = ListingError::kNoRoom;
        set.errorCode = noRoomErrorCode();
        return false;
    }
    if (set.count > 0) std::memcpy(grown.get(), set.files.get(), set.count * sizeof(TrackFile));
    set.files = std::move(grown);
    listing->capacity = capacity;
    return true;
}

// Adds the folder's track files to the list in one pass over its entries.
void listMatches(Listing* listing, const std::vector<FolderFile>& entries) {
    SetListing& set = *listing->set;
    for (const FolderFile& entry : entries) {
        size_t length;
        const char* name = entry.name.c_str();
        bool isCompressed = listing->compressed != nullptr && matchesOne(name, listing->compressed->patterns);
        if (!isCompressed && !matchesOne(name, kTrackPatterns)) continue;
        if (entry.nameLost) {
            set.error = ListingError::kNameLost;
            set.entryName = entry.name;
            return;
        }
        // A pipe, a folder or a broken link in a track's place is no track:
        // it would be sized 0 and never repaired.
        if (entry.kind != FileKind::kRegular) {
            set.error = ListingError::kNotAFile;
            set.entryName = entry.name;
            set.entryKind = entry.kind;
            return;
        }
        if (isCompressed && listing->run.stopAsked()) {
            set.error = ListingError::kStopped;
            return;
        }
        TrackFile found;
        bool taken = takeEntry(*listing, entry, isCompressed, &found, &length);
        if (isCompressed) {
            ++listing->measured;
            listing->run.advance(ProgressStep{Work::kMeasuring, listing->measured, listing->compressedCount, name,
                                              listing->measured, listing->compressedCount});
        }
        if (!taken) continue;
        if (!makeRoom(listing)) return;
        if (set.count == 0) listing->referenceLength = length;
        if (length != listing->referenceLength) set.namesUneven = true;
        std::memcpy(found.name, name, entry.name.size() + 1);
        set.files[set.count++] = found;
        set.totalSize += found.size;
    }
}

}  // namespace

void TrackBlockRelease::operator()(TrackFile* files) const { system->release(files); }

void waveNameOf(const char* name, char* wave) {
    const char* dot = std::strrchr(name, '.');
    size_t stem = dot == nullptr ? std::strlen(name) : static_cast<size_t>(dot - name);
    formatText(wave, kMaxPath, "%.*s.wav", static_cast<int>(stem), name);
}

SetListing listFoundTracks(const RunContext& run, const char* folder, const std::vector<FolderFile>& entries,
                           const CompressedTracks* compressed) {
    SetListing set;
    set.folder = folder;
    // A set may have no data track (two titles are all audio) or no audio
    // track file; a folder with neither holds no set.
    Listing listing{run, &set, 0, 0, compressed, 0, 0};
    listing.compressedCount = compressedCountOf(listing, entries);
    listMatches(&listing, entries);
    if (set.error != ListingError::kNone) {
        set.files.reset();
        set.totalSize = 0;
        // Only a list that could not grow keeps its count, for its message;
        // a count beside no records would be read past their end.
        if (set.error != ListingError::kNoRoom) set.count = 0;
        return set;
    }
    if (set.count == 0) {
        set.files.reset();
        set.totalSize = 0;
        set.error = ListingError::kNoTrackFiles;
        set.errorCode = noMatchErrorCode();
        return set;
    }
    sortTrackFiles(set.files.get(), 0, static_cast<int32_t>(set.count) - 1);
    return set;
}

SetListing listTrackFiles(const RunContext& run, const char* folder, const CompressedTracks* compressed) {
    std::vector<FolderFile> entries;
    SystemResult read = readFolderFiles(run.system, folder, &entries);
    if (read) return listFoundTracks(run, folder, entries, compressed);
    SetListing set;
    set.folder = folder;
    set.error = ListingError::kCannotRead;
    set.errorCode = read.code;
    return set;
}
