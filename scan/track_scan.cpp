#include "scan/track_scan.h"

#include <cstring>

#include "scan/size_comparison.h"
#include "scan/track_order.h"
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
const char kWavPattern[] = "*.WAV";

// Whether an entry is a track, with its size and the length its name counts
// with: as found, or for a compressed track as its WAV file will be.
bool takeEntry(const FoundEntry& entry, const CompressedTracks* compressed, uint64_t* size, size_t* length) {
    if (compressed == nullptr) {
        *size = entry.size;
        *length = std::strlen(entry.name);
        return true;
    }
    char wave[kMaxPath];
    waveNameOf(entry.name, wave);
    FileStatus status;
    if (systemCalls->fileStatus(wave, &status) && status.kind == FileKind::kRegular) return false;
    if (!compressed->waveSize(entry.name, size)) *size = 0;
    *length = std::strlen(wave);
    return true;
}

// Adds the matches of pattern to foundCount and foundTotalSize; false when
// nothing matched or the search failed.
bool countMatches(const char* pattern, const CompressedTracks* compressed = nullptr) {
    FoundEntry entry;
    SearchHandle search = systemCalls->findFirst(pattern, &entry);
    if (search == nullptr) return false;
    do {
        uint64_t size;
        size_t length;
        if (!takeEntry(entry, compressed, &size, &length)) continue;
        appState.foundCount += 1;
        appState.foundTotalSize += size;
    } while (systemCalls->findNext(search, &entry));
    systemCalls->findClose(search);
    return true;
}

struct StorePass {
    uint32_t stored;
    size_t referenceLength;  // of the first name stored
    bool lengthMismatch;
    bool overflowed;  // the folder holds more matches than the count pass saw
};

// Returns false when nothing matched.
bool storeMatches(const char* pattern, StorePass* pass, const CompressedTracks* compressed = nullptr) {
    FoundEntry entry;
    SearchHandle search = systemCalls->findFirst(pattern, &entry);
    if (search == nullptr) return false;
    do {
        uint64_t size;
        size_t length;
        if (!takeEntry(entry, compressed, &size, &length)) continue;
        if (pass->stored == appState.foundCount) {
            pass->overflowed = true;
            break;
        }
        if (pass->stored == 0) pass->referenceLength = length;
        if (length != pass->referenceLength) pass->lengthMismatch = true;
        TrackFile& record = appState.trackFiles[pass->stored++];
        std::memcpy(record.name, entry.name, std::strlen(entry.name) + 1);
        record.size = size;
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
    bool isoFound = countMatches(kIsoPattern);
    uint32_t code = lastErrorCode();
    countMatches(kWavPattern);
    for (const char* const* pattern = compressed ? compressed->patterns : nullptr; pattern && *pattern; ++pattern) {
        countMatches(*pattern, compressed);
    }
    if (appState.foundCount == 0) {
        setLastErrorCode(isoFound ? 0 : code);
        reportError("Error: Wildcard search for %s file(s) in the selected folder failed : ", kIsoPattern);
        return false;
    }

    appState.trackFiles = static_cast<TrackFile*>(systemCalls->allocate(appState.foundCount * sizeof(TrackFile)));
    if (appState.trackFiles == nullptr) {
        reportError("Error: Failed to allocate the list of %u track files : ", appState.foundCount);
        return false;
    }
    StorePass pass{0, 0, false, false};
    storeMatches(kIsoPattern, &pass);
    storeMatches(kWavPattern, &pass);
    for (const char* const* pattern = compressed ? compressed->patterns : nullptr; pattern && *pattern; ++pattern) {
        storeMatches(*pattern, &pass, compressed);
    }
    // Files came or went between the two passes: the list would not be the
    // set the counts describe, so nothing is compared.
    if (pass.stored != appState.foundCount || pass.overflowed) {
        appendReport("Error: The files of the folder '%s' changed while they were being read. "
                     "Please Browse again.\r\n", folder);
        return false;
    }
    sortTrackFiles(0, static_cast<int32_t>(appState.foundCount) - 1);
    *lengthMismatch = pass.lengthMismatch;
    return true;
}

ScanOutcome scanTrackFolder(WindowHandle mainWindow, const CompressedTracks* compressed) {
    char folder[kMaxPath] = {};
    if (!chooseTrackFile(mainWindow, kDialogTitle, folder, kFilter)) return ScanOutcome::kCancelled;
    appState.foundCount = 0;
    appState.foundTotalSize = 0;
    setPaneText(mainWindow, "");
    repaintNow(mainWindow);
    releaseTrackFiles();
    if (char* separator = std::strrchr(folder, kPathSeparator)) separator[1] = '\0';
    bool lengthMismatch = false;
    if (!listTrackFiles(folder, compressed, &lengthMismatch)) return endScan(mainWindow);
    std::memcpy(appState.workingFolder, folder, sizeof folder);
    return reportSizeComparison(mainWindow, lengthMismatch);
}
