#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/track_file.h"
#include "platform/system_calls.h"

// The block a listing's records live in, taken from and given back to the
// system-call seam, so that the fault layer can refuse it.
struct TrackBlockRelease {
    const SystemCalls* system = nullptr;
    void operator()(TrackFile* files) const;
};
using TrackBlock = std::unique_ptr<TrackFile[], TrackBlockRelease>;

// Why a folder gave no listing.
enum class ListingError {
    kNone,
    kNoTrackFiles,  // the folder holds no track file (errorCode: the system's code of a search that found none)
    kCannotRead,    // the folder could not be read (errorCode says why)
    kNoRoom,        // the list could not be allocated
    kNameLost,      // a track file's name came only with characters replaced: it cannot be opened
    kNotAFile,      // a track file's name stands for no regular file (entryKind says what)
    kStopped,       // a stop was asked while compressed tracks were measured
};

// The track files of one set's folder in track order, as a scan found them:
// the record every later step of the set works on. Each step opens a file
// by the folder and its name, never by the process's current folder.
struct SetListing {
    std::string folder;  // ends in the path separator
    TrackBlock files;    // count records in track order; none after an error
    uint32_t count = 0;  // with kNoRoom, the records that fitted before the list could grow no more
    uint64_t totalSize = 0;
    bool namesUneven = false;  // not every name is of the first one's length
    ListingError error = ListingError::kNone;
    uint32_t errorCode = 0;  // the system's code that goes with error
    std::string entryName;   // with kNameLost and kNotAFile, the name as the system handed it
    FileKind entryKind = FileKind::kRegular;  // with kNotAFile

    // The path of record k.
    std::string pathOf(uint32_t k) const { return folder + files[k].name; }
};
