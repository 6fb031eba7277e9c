#include "repair/audio_track_repair.h"

#include "core/distance.h"
#include "core/limits.h"
#include "repair/draft_name.h"
#include "repair/track_resize.h"
#include "repair/wave_chunks.h"
#include "repair/wave_header.h"
#include "repair/wave_rewrite.h"

namespace {

void refuseBeyondLimit(const RunContext& run, uint32_t limitBytes, uint64_t difference) {
    run.tell(event::WaveResizeRefused{.limitBytes = limitBytes,
                                      .changeBytes = difference,
                                      .seconds = uint32_t(difference / kBytesPerSecond + 1)});
}

// A data chunk that ends before the file does, or claims more than the file
// holds, is made to end the file as part of the one resize to the table size:
// trailing bytes that would stay inside the new length become zeros first
// (the header is not touched yet, so a stop there is simply redone), then the
// resize writes the size fields and the length. Every stop on the way leaves
// a state the next run finishes the same way.
TrackRepairEnd resizeAfterFixingTheLength(const RunContext& run, FileHandle file, const WaveCheck& check,
                                          uint32_t target) {
    uint64_t chunkEnd = check.dataSize + uint64_t(kWaveHeaderSize);
    uint64_t keptEnd = check.fileSize < target ? check.fileSize : target;
    uint32_t code = 0;
    if (chunkEnd < keptEnd && !zeroFileRange(run, file, chunkEnd, keptEnd, &code)) {
        return TrackRepairEnd::failedCall(code);
    }
    if (resizeWaveFile(run, file, static_cast<int32_t>(target), &code) != 1) return TrackRepairEnd::failedCall(code);
    run.tell(event::TrailingBytesRemoved{});
    run.tell(event::WaveVerified{});
    return TrackRepairEnd::success();
}

// What the header check refused, as the track's fault.
TrackRepairEnd headerRefusal(int verified, const WaveCheck& check) {
    if (verified == kWaveUnreadable) return TrackRepairEnd::failedCall(check.errorCode);
    return TrackRepairEnd::refused(TrackFault::kNotCdAudio, true);
}

// A WAV file of CD audio in another layout is written again in the canonical
// one first, and opened and checked anew; anything else is told as the
// format error it is. Done when the file is open and valid.
TrackRepairEnd rewriteInCanonicalLayout(const RunContext& run, const std::string& folder, const char* name,
                                        FileHandle* file, uint32_t target, WaveCheck* check) {
    const SystemCalls& system = run.system;
    WaveLayout layout;
    if (!readWaveLayout(system, *file, &layout)) {
        run.tell(event::InvalidWaveFormat{});
        return TrackRepairEnd::refused(TrackFault::kNotCdAudio, true);
    }
    if (!layoutIsCdAudio(layout, run)) return TrackRepairEnd::refused(TrackFault::kNotCdAudio);
    char draft[kMaxPath];
    draftNameOf(name, draft);
    Attempt written = writeCanonicalDraft(run, *file, layout, folder, draft);
    // Closed before the rename: Windows renames no file that is open.
    system.closeFile(*file);
    *file = kNoFile;
    if (!written) return TrackRepairEnd::failedCall(written.errorCode);
    std::string path = folder + name, draftPath = folder + draft;
    SystemResult renamed = system.renameReplacing(draftPath.c_str(), path.c_str());
    if (!renamed) {
        (void)system.removeFile(draftPath.c_str());
        run.tell(event::CannotPutRewrittenWave{name, renamed.code});
        return TrackRepairEnd::failedCall(renamed.code);
    }
    run.tell(event::RewroteWave{layout.dataSize});
    SystemResult opened = system.openForUpdating(path.c_str(), file);
    if (!opened) {
        run.tell(event::CannotOpenWave{opened.code});
        return TrackRepairEnd::failedCall(opened.code);
    }
    int verified = verifyWaveHeader(run, *file, target, check);
    return verified == kWaveValid ? TrackRepairEnd::success() : headerRefusal(verified, *check);
}

TrackRepairEnd resizeCheckedWave(const RunContext& run, FileHandle file, const WaveCheck& check, uint32_t target,
                                 uint32_t limitBytes) {
    if (check.unfinishedResize) run.tell(event::FinishingEarlierResize{target});
    uint64_t chunkEnd = check.dataSize + uint64_t(kWaveHeaderSize);
    bool fixLength = !check.unfinishedResize && chunkEnd != check.fileSize;
    if (fixLength && distanceBetween(chunkEnd, check.fileSize) > limitBytes) {
        refuseBeyondLimit(run, limitBytes, distanceBetween(chunkEnd, check.fileSize));
        return TrackRepairEnd::refused(TrackFault::kBeyondLimit);
    }
    if (!fixLength) run.tell(event::WaveVerified{});
    uint64_t difference = distanceBetween(check.fileSize, target);
    if (difference > limitBytes) {
        if (fixLength) run.tell(event::WaveVerified{});
        refuseBeyondLimit(run, limitBytes, difference);
        return TrackRepairEnd::refused(TrackFault::kBeyondLimit);
    }
    if (fixLength) return resizeAfterFixingTheLength(run, file, check, target);
    uint32_t code = 0;
    if (resizeWaveFile(run, file, static_cast<int32_t>(target), &code) != 1) return TrackRepairEnd::failedCall(code);
    return TrackRepairEnd::success();
}

}  // namespace

// One open for the check and the change: nothing can come between them.
TrackRepairEnd repairAudioTrack(const RunContext& run, const std::string& folder, const char* name, uint32_t target,
                                uint32_t limitBytes) {
    FileHandle file = kNoFile;
    SystemResult opened = run.system.openForUpdating((folder + name).c_str(), &file);
    if (!opened) {
        run.tell(event::CannotOpenWave{opened.code});
        return TrackRepairEnd::failedCall(opened.code);
    }
    WaveCheck check;
    int verified = verifyWaveHeader(run, file, target, &check);
    TrackRepairEnd end = verified == kWaveValid          ? TrackRepairEnd::success()
                         : verified == kWaveOtherLayout ? rewriteInCanonicalLayout(run, folder, name, &file, target,
                                                                                   &check)
                                                         : headerRefusal(verified, check);
    if (end) end = resizeCheckedWave(run, file, check, target, limitBytes);
    if (file != kNoFile) run.system.closeFile(file);
    return end;
}
