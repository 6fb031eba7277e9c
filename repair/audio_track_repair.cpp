#include "repair/audio_track_repair.h"

#include "core/limits.h"
#include "platform/errors.h"
#include "repair/draft_name.h"
#include "repair/track_resize.h"
#include "repair/wave_chunks.h"
#include "repair/wave_header.h"
#include "repair/wave_rewrite.h"
#include "report/grouped_number.h"
#include "report/report_log.h"

namespace {

const char kVerified[] = "Action:\tCompleted wave format verification. File is valid.\r\n";

uint64_t distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

void reportAbortedWaveResize(uint32_t limitBytes, uint64_t difference, Controls controls) {
    char limit[kGroupedNumberSize], grouped[kGroupedNumberSize];
    formatGrouped(limitBytes, limit);
    formatGrouped(difference, grouped);
    uint32_t seconds = static_cast<uint32_t>(difference / kBytesPerSecond + 1);
    appendReport("Action:\tNone, resizing was aborted. The wave's file size has exceeded the maximum\r\n\tallowed "
                 "resizing limit of %s bytes. It needs resizing by %s bytes\r\n\twhich is ~%u seconds worth of "
                 "actual audio sound. But, if you really want to\r\n\tbypass the default limit at your own risk, ",
                 limit, grouped, seconds);
    if (controls == Controls::kWindow) {
        appendReport("open Trackmend.ini and change the\r\n\t\"WaveResizeLimitInSeconds\" variable to %u or more. "
                     "Then restart the program\r\n\tand try again. ",
                     seconds);
    } else {
        appendReport("run the repair again with\r\n\t--limit %u or more. ", seconds);
    }
    appendReport("HOWEVER, fair warning, if you need more than 3 seconds worth\r\n\tof audio resizing which is the "
                 "default, the wave is probably too damaged and\r\n\tyou should consider getting another one from a "
                 "better source...\r\n");
}

// A data chunk that ends before the file does, or claims more than the file
// holds, is made to end the file as part of the one resize to the table size:
// trailing bytes that would stay inside the new length become zeros first
// (the header is not touched yet, so a stop there is simply redone), then the
// resize writes the size fields and the length. Every stop on the way leaves
// a state the next run finishes the same way.
bool resizeAfterFixingTheLength(FileHandle file, const WaveCheck& check, uint32_t target) {
    uint64_t chunkEnd = check.dataSize + uint64_t(kWaveHeaderSize);
    uint64_t keptEnd = check.fileSize < target ? check.fileSize : target;
    if (chunkEnd < keptEnd && !zeroFileRange(file, chunkEnd, keptEnd)) return false;
    if (resizeWaveFile(file, static_cast<int32_t>(target)) != 1) return false;
    appendReport("Action:\tTrailing bytes were detected and removed.\r\n");
    appendReport(kVerified);
    return true;
}

// A WAV file of CD audio in another layout is written again in the canonical
// one first, and opened and checked anew; anything else is reported as the
// format error it is. Returns whether the file is open and valid.
bool rewriteInCanonicalLayout(const char* name, FileHandle* file, uint32_t target, WaveCheck* check,
                              bool* waveFormatError) {
    WaveLayout layout;
    if (!readWaveLayout(*file, &layout)) {
        appendReport("Error:\tInvalid wave format detected.\r\n");
        *waveFormatError = true;
        return false;
    }
    if (!layoutIsCdAudio(layout)) return false;
    char draft[kMaxPath];
    draftNameOf(name, draft);
    bool written = writeCanonicalDraft(*file, layout, draft);
    // Closed before the rename: Windows renames no file that is open.
    systemCalls->closeFile(*file);
    *file = kNoFile;
    if (!written) return false;
    if (!systemCalls->renameReplacing(draft, name)) {
        uint32_t code = lastErrorCode();
        systemCalls->removeFile(draft);
        setLastErrorCode(code);
        reportError("Error:\tCannot put the rewritten wave in the place of '%s' : ", name);
        return false;
    }
    char grouped[kGroupedNumberSize];
    formatGrouped(layout.dataSize, grouped);
    appendReport("Action:\tRewrote the wave with the 44-byte header of CD audio; its %s bytes of audio are "
                 "unchanged.\r\n",
                 grouped);
    *file = systemCalls->openForUpdating(name);
    if (*file == kNoFile) {
        reportError("Error:\tCannot open wave for verification : ");
        return false;
    }
    int verified = verifyWaveHeader(*file, target, check);
    if (verified == kWaveInvalid) *waveFormatError = true;
    return verified == kWaveValid;
}

bool resizeCheckedWave(FileHandle file, const WaveCheck& check, uint32_t target, uint32_t limitBytes,
                       Controls controls) {
    if (check.unfinishedResize) {
        char grouped[kGroupedNumberSize];
        formatGrouped(target, grouped);
        appendReport("Action:\tAn earlier resize to %s bytes was stopped before it ended; finishing it.\r\n",
                     grouped);
    }
    uint64_t chunkEnd = check.dataSize + uint64_t(kWaveHeaderSize);
    bool fixLength = !check.unfinishedResize && chunkEnd != check.fileSize;
    if (fixLength && distance(chunkEnd, check.fileSize) > limitBytes) {
        reportAbortedWaveResize(limitBytes, distance(chunkEnd, check.fileSize), controls);
        return false;
    }
    if (!fixLength) appendReport(kVerified);
    uint64_t difference = distance(check.fileSize, target);
    if (difference > limitBytes) {
        if (fixLength) appendReport(kVerified);
        reportAbortedWaveResize(limitBytes, difference, controls);
        return false;
    }
    if (fixLength) return resizeAfterFixingTheLength(file, check, target);
    return resizeWaveFile(file, static_cast<int32_t>(target)) == 1;
}

}  // namespace

// One open for the check and the change: nothing can come between them.
bool repairAudioTrack(const char* name, uint32_t target, uint32_t limitBytes, bool* waveFormatError,
                      Controls controls) {
    FileHandle file = systemCalls->openForUpdating(name);
    if (file == kNoFile) {
        reportError("Error:\tCannot open wave for verification : ");
        return false;
    }
    WaveCheck check;
    int verified = verifyWaveHeader(file, target, &check);
    if (verified == kWaveInvalid) *waveFormatError = true;
    bool valid = verified == kWaveValid ||
                 (verified == kWaveOtherLayout && rewriteInCanonicalLayout(name, &file, target, &check, waveFormatError));
    bool done = valid && resizeCheckedWave(file, check, target, limitBytes, controls);
    if (file != kNoFile) systemCalls->closeFile(file);
    return done;
}
