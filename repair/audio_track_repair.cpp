#include "repair/audio_track_repair.h"

#include "core/limits.h"
#include "platform/errors.h"
#include "repair/draft_name.h"
#include "repair/track_resize.h"
#include "repair/wave_chunks.h"
#include "repair/wave_header.h"
#include "repair/wave_rewrite.h"
#include "report/grouped_number.h"
#include "report/repair_texts.h"
#include "report/report_log.h"

namespace {

uint64_t distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

void reportAbortedWaveResize(const AudioRepair& repair, uint64_t difference) {
    ReportSink& report = repair.report;
    uint32_t limitBytes = repair.limitBytes;
    char limit[kGroupedNumberSize], grouped[kGroupedNumberSize];
    formatGrouped(limitBytes, limit);
    formatGrouped(difference, grouped);
    uint32_t seconds = static_cast<uint32_t>(difference / kBytesPerSecond + 1);
    appendReport(report, kActionNoneResizingAborted,
                 limit, grouped, seconds);
    if (repair.controls == Controls::kWindow) {
        appendReport(report, kWaveResizeHowInSettings,
                     seconds);
    } else {
        appendReport(report, kWaveResizeHowOnCommandLine, seconds);
    }
    appendReport(report, kWaveResizeWarning);
}

// A data chunk that ends before the file does, or claims more than the file
// holds, is made to end the file as part of the one resize to the table size:
// trailing bytes that would stay inside the new length become zeros first
// (the header is not touched yet, so a stop there is simply redone), then the
// resize writes the size fields and the length. Every stop on the way leaves
// a state the next run finishes the same way.
bool resizeAfterFixingTheLength(FileHandle file, const WaveCheck& check, uint32_t target, ReportSink& report) {
    uint64_t chunkEnd = check.dataSize + uint64_t(kWaveHeaderSize);
    uint64_t keptEnd = check.fileSize < target ? check.fileSize : target;
    if (chunkEnd < keptEnd && !zeroFileRange(file, chunkEnd, keptEnd, report)) return false;
    if (resizeWaveFile(file, static_cast<int32_t>(target), report) != 1) return false;
    appendReport(report, kActionTrailingBytesRemoved);
    appendReport(report, kActionWaveVerified);
    return true;
}

// A WAV file of CD audio in another layout is written again in the canonical
// one first, and opened and checked anew; anything else is reported as the
// format error it is. Returns whether the file is open and valid.
bool rewriteInCanonicalLayout(const std::string& folder, const char* name, FileHandle* file, uint32_t target,
                              WaveCheck* check, bool* waveFormatError, ReportSink& report) {
    WaveLayout layout;
    if (!readWaveLayout(*file, &layout)) {
        appendReport(report, kErrorInvalidWaveFormat);
        *waveFormatError = true;
        return false;
    }
    if (!layoutIsCdAudio(layout, report)) return false;
    char draft[kMaxPath];
    draftNameOf(name, draft);
    bool written = writeCanonicalDraft(*file, layout, folder, draft, report);
    // Closed before the rename: Windows renames no file that is open.
    systemCalls->closeFile(*file);
    *file = kNoFile;
    if (!written) return false;
    std::string path = folder + name, draftPath = folder + draft;
    if (!systemCalls->renameReplacing(draftPath.c_str(), path.c_str())) {
        uint32_t code = lastErrorCode();
        systemCalls->removeFile(draftPath.c_str());
        setLastErrorCode(code);
        reportError(report, kErrorCannotPutRewrittenWave, name);
        return false;
    }
    char grouped[kGroupedNumberSize];
    formatGrouped(layout.dataSize, grouped);
    appendReport(report, kActionRewroteWave,
                 grouped);
    *file = systemCalls->openForUpdating(path.c_str());
    if (*file == kNoFile) {
        reportError(report, kErrorCannotOpenWave);
        return false;
    }
    int verified = verifyWaveHeader(*file, target, check, report);
    if (verified == kWaveInvalid) *waveFormatError = true;
    return verified == kWaveValid;
}

bool resizeCheckedWave(FileHandle file, const WaveCheck& check, uint32_t target, const AudioRepair& repair,
                       bool* beyondLimit) {
    ReportSink& report = repair.report;
    if (check.unfinishedResize) {
        char grouped[kGroupedNumberSize];
        formatGrouped(target, grouped);
        appendReport(report, kActionFinishingEarlierResize,
                     grouped);
    }
    uint64_t chunkEnd = check.dataSize + uint64_t(kWaveHeaderSize);
    bool fixLength = !check.unfinishedResize && chunkEnd != check.fileSize;
    if (fixLength && distance(chunkEnd, check.fileSize) > repair.limitBytes) {
        reportAbortedWaveResize(repair, distance(chunkEnd, check.fileSize));
        *beyondLimit = true;
        return false;
    }
    if (!fixLength) appendReport(report, kActionWaveVerified);
    uint64_t difference = distance(check.fileSize, target);
    if (difference > repair.limitBytes) {
        if (fixLength) appendReport(report, kActionWaveVerified);
        reportAbortedWaveResize(repair, difference);
        *beyondLimit = true;
        return false;
    }
    if (fixLength) return resizeAfterFixingTheLength(file, check, target, report);
    return resizeWaveFile(file, static_cast<int32_t>(target), report) == 1;
}

}  // namespace

// One open for the check and the change: nothing can come between them.
bool repairAudioTrack(const std::string& folder, const char* name, uint32_t target, const AudioRepair& repair,
                      bool* waveFormatError, bool* beyondLimit) {
    ReportSink& report = repair.report;
    FileHandle file = systemCalls->openForUpdating((folder + name).c_str());
    if (file == kNoFile) {
        reportError(report, kErrorCannotOpenWave);
        return false;
    }
    WaveCheck check;
    int verified = verifyWaveHeader(file, target, &check, report);
    if (verified == kWaveInvalid) *waveFormatError = true;
    bool valid = verified == kWaveValid ||
                 (verified == kWaveOtherLayout &&
                  rewriteInCanonicalLayout(folder, name, &file, target, &check, waveFormatError, report));
    bool done = valid && resizeCheckedWave(file, check, target, repair, beyondLimit);
    if (file != kNoFile) systemCalls->closeFile(file);
    return done;
}
