#include "repair/audio_track_repair.h"

#include "core/limits.h"
#include "repair/track_resize.h"
#include "repair/wave_header.h"
#include "report/grouped_number.h"
#include "report/report_log.h"

namespace {

const char kVerified[] = "Action:\tCompleted wave format verification. File is valid.\r\n";

uint64_t distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

void reportAbortedWaveResize(uint32_t limitBytes, uint64_t difference) {
    char limit[kGroupedNumberSize], grouped[kGroupedNumberSize];
    formatGrouped(limitBytes, limit);
    formatGrouped(difference, grouped);
    uint32_t seconds = static_cast<uint32_t>(difference / kBytesPerSecond + 1);
    appendReport("Action:\tNone, resizing was aborted. The wave's file size has exceeded the maximum\r\n\tallowed "
                 "resizing limit of %s bytes. It needs resizing by %s bytes\r\n\twhich is ~%u seconds worth of "
                 "actual audio sound. But, if you really want to\r\n\tbypass the default limit at your own risk, "
                 "open Trackmend.ini and change the\r\n\t\"WaveResizeLimitInSeconds\" variable to %u or more. Then "
                 "restart the program\r\n\tand try again. HOWEVER, fair warning, if you need more than 3 seconds "
                 "worth\r\n\tof audio resizing which is the default, the wave is probably too damaged and\r\n\tyou "
                 "should consider getting another one from a better source...\r\n",
                 limit, grouped, seconds, seconds);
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

bool repairOpenAudioTrack(FileHandle file, uint32_t target, uint64_t difference, uint32_t limitBytes,
                          bool* waveFormatError) {
    WaveCheck check;
    int verified = verifyWaveHeader(file, target, &check);
    if (verified == kWaveInvalid) *waveFormatError = true;
    if (verified != kWaveValid) return false;
    if (check.unfinishedResize) {
        char grouped[kGroupedNumberSize];
        formatGrouped(target, grouped);
        appendReport("Action:\tAn earlier resize to %s bytes was stopped before it ended; finishing it.\r\n",
                     grouped);
    }
    uint64_t chunkEnd = check.dataSize + uint64_t(kWaveHeaderSize);
    bool fixLength = !check.unfinishedResize && chunkEnd != check.fileSize;
    if (fixLength && distance(chunkEnd, check.fileSize) > limitBytes) {
        reportAbortedWaveResize(limitBytes, distance(chunkEnd, check.fileSize));
        return false;
    }
    if (!fixLength) appendReport(kVerified);
    if (difference > limitBytes) {
        if (fixLength) appendReport(kVerified);
        reportAbortedWaveResize(limitBytes, difference);
        return false;
    }
    if (fixLength) return resizeAfterFixingTheLength(file, check, target);
    return resizeWaveFile(file, static_cast<int32_t>(target)) == 1;
}

}  // namespace

// One open for the check and the change: nothing can come between them.
bool repairAudioTrack(const char* name, uint32_t target, uint64_t difference, uint32_t limitBytes,
                      bool* waveFormatError) {
    FileHandle file = systemCalls->openForUpdating(name);
    if (file == kNoFile) {
        reportError("Error:\tCannot open wave for verification : ");
        return false;
    }
    bool done = repairOpenAudioTrack(file, target, difference, limitBytes, waveFormatError);
    systemCalls->closeFile(file);
    return done;
}

