#include "scan/track_scan.h"

#include <cstring>

#include "scan/size_comparison.h"
#include "scan/track_order.h"
#include "catalogue/title_selection.h"
#include "platform/errors.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "platform/window.h"
#include "report/report_log.h"
#include "report/text_format.h"

namespace {

const char kDialogTitle[] = "Browse for your ISO/WAV Track File Set. Select any file, ISO/WAV, then click Open.";
const char kFilter[] = "ISO/WAV Track Files\0*.iso;*.wav\0";
const char kIsoPattern[] = "*.ISO";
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

// Whether an entry is a track, with its size and the length its name counts
// with: as found, or for a compressed track as its WAV file will be.
bool takeEntry(const char* folder, const FoundEntry& entry, const CompressedTracks* compressed, uint64_t* size,
               size_t* length) {
    if (compressed == nullptr) {
        *size = entry.size;
        *length = std::strlen(entry.name);
        return true;
    }
    char wave[kMaxPath];
    waveNameOf(entry.name, wave);
    FileStatus status;
    if (systemCalls->fileStatus(wave, &status) && status.kind == FileKind::kRegular) return false;
    if (!compressed->waveSize(folder, entry.name, size)) *size = 0;
    *length = std::strlen(wave);
    return true;
}

struct Listing {
    uint32_t capacity;       // records the list has room for
    size_t referenceLength;  // of the first name listed
    bool lengthMismatch;
    bool allocationFailed;
};

// Room for one record more: the list grows by doubling, in one pass over the
// folder, whatever its size. It starts with room for the largest title's
// tracks and then some, so that a set is never copied to a larger list.
bool makeRoom(Listing* listing) {
    if (appState.foundCount < listing->capacity) return true;
    uint32_t capacity = listing->capacity == 0 ? 128 : listing->capacity * 2;
    TrackFile* grown = static_cast<TrackFile*>(systemCalls->allocate(capacity * sizeof(TrackFile)));
    if (grown == nullptr) {
        reportError("Error: Failed to allocate the list of %u track files : ", appState.foundCount + 1);
        listing->allocationFailed = true;
        return false;
    }
    if (appState.trackFiles != nullptr) {
        std::memcpy(grown, appState.trackFiles, appState.foundCount * sizeof(TrackFile));
        systemCalls->release(appState.trackFiles);
    }
    appState.trackFiles = grown;
    listing->capacity = capacity;
    return true;
}

// Adds the folder's track files to the list, foundCount and foundTotalSize,
// in one pass over the folder. Returns false when the folder has no entry.
bool listMatches(const char* folder, Listing* listing, const CompressedTracks* compressed) {
    FoundEntry entry;
    SearchHandle search = systemCalls->findFirst("*", &entry);
    if (search == nullptr) return false;
    do {
        uint64_t size;
        size_t length;
        bool isCompressed = compressed != nullptr && matchesOne(entry.name, compressed->patterns);
        if (!isCompressed && !matchesOne(entry.name, kTrackPatterns)) continue;
        if (!takeEntry(folder, entry, isCompressed ? compressed : nullptr, &size, &length)) continue;
        if (!makeRoom(listing)) break;
        if (appState.foundCount == 0) listing->referenceLength = length;
        if (length != listing->referenceLength) listing->lengthMismatch = true;
        TrackFile& record = appState.trackFiles[appState.foundCount++];
        std::memcpy(record.name, entry.name, std::strlen(entry.name) + 1);
        record.size = size;
        appState.foundTotalSize += size;
    } while (systemCalls->findNext(search, &entry));
    systemCalls->findClose(search);
    return true;
}

// After an early end the list is gone, the counts are 0 and Repair is off.
ScanOutcome endScan(WindowHandle mainWindow) {
    releaseTrackFiles();
    appState.foundCount = 0;
    appState.foundTotalSize = 0;
    enableButton(mainWindow, Button::kRepair, false);
    return ScanOutcome::kFailed;
}

}  // namespace

void releaseTrackFiles() {
    if (appState.trackFiles != nullptr) systemCalls->release(appState.trackFiles);
    appState.trackFiles = nullptr;
}

void waveNameOf(const char* name, char* wave) {
    const char* dot = std::strrchr(name, '.');
    size_t stem = dot == nullptr ? std::strlen(name) : static_cast<size_t>(dot - name);
    formatText(wave, kMaxPath, "%.*s.wav", static_cast<int>(stem), name);
}

bool listTrackFiles(const char* folder, const CompressedTracks* compressed, bool* lengthMismatch) {
    appState.foundCount = 0;
    appState.foundTotalSize = 0;
    releaseTrackFiles();
    if (!systemCalls->setCurrentFolder(folder)) {
        reportError("Error: Can't set current directory to '%s' : ", folder);
        return false;
    }
    // A set may have no data track (two titles are all audio) or no audio
    // track file; a folder with neither holds no set.
    Listing listing{0, 0, false, false};
    bool searched = listMatches(folder, &listing, compressed);
    uint32_t code = searched ? noMatchErrorCode() : lastErrorCode();
    if (listing.allocationFailed) return false;
    if (appState.foundCount == 0) {
        setLastErrorCode(code);
        reportError("Error: Wildcard search for %s file(s) in the selected folder failed : ", kIsoPattern);
        return false;
    }
    sortTrackFiles(0, static_cast<int32_t>(appState.foundCount) - 1);
    *lengthMismatch = listing.lengthMismatch;
    return true;
}

ScanOutcome compareTrackFiles(WindowHandle mainWindow, const char* folder, bool lengthMismatch, Controls controls) {
    formatText(appState.workingFolder, kMaxPath, "%s", folder);
    return reportSizeComparison(mainWindow, lengthMismatch, controls);
}

ScanOutcome scanSet(WindowHandle mainWindow, const ScanRequest& request) {
    selectTitle(request.titleRow);
    appState.foundCount = 0;
    appState.foundTotalSize = 0;
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    bool lengthMismatch = false;
    if (!listTrackFiles(request.folder, request.compressed, &lengthMismatch)) return endScan(mainWindow);
    return compareTrackFiles(mainWindow, request.folder, lengthMismatch, request.controls);
}

ScanOutcome scanTrackFolder(WindowHandle mainWindow) {
    char folder[kMaxPath] = {};
    if (!chooseTrackFile(mainWindow, kDialogTitle, folder, kFilter)) return ScanOutcome::kCancelled;
    if (char* separator = std::strrchr(folder, kPathSeparator)) separator[1] = '\0';
    return scanSet(mainWindow, ScanRequest{appState.selectedTitle, folder, nullptr, Controls::kWindow});
}
