#include "repair/wave_track_check.h"

#include "platform/errors.h"

#include "repair/wave_chunks.h"
#include "repair/wave_header.h"

WaveForm inspectWaveTrack(const RunContext& run, const std::string& folder, const char* name, uint64_t* audioOffset,
                          uint64_t* audioBytes, uint32_t* errorCode) {
    FileHandle file = kNoFile;
    SystemResult opened = run.system.openForReading((folder + name).c_str(), &file);
    if (!opened) {
        run.tell(event::CannotOpenToCheckHeader{name, opened.code});
        if (errorCode != nullptr) *errorCode = opened.code;
        return heldByAnotherProgram(opened.code) ? WaveForm::kHeld : WaveForm::kUnreadable;
    }
    WaveLayout layout;
    uint64_t size = 0;
    SystemResult read = run.system.fileSize(file, &size);
    bool isWave = read && readWaveLayout(run.system, file, &layout);
    run.system.closeFile(file);
    if (!read) {
        run.tell(event::CannotReadToCheckHeader{name, read.code});
        if (errorCode != nullptr) *errorCode = read.code;
        return WaveForm::kUnreadable;
    }
    if (!isWave) {
        run.tell(event::NoCdAudioChunks{name});
        return WaveForm::kNotCdAudio;
    }
    if (!layoutIsCdAudio(layout, run)) return WaveForm::kNotCdAudio;
    if (audioOffset != nullptr) *audioOffset = layout.dataOffset;
    if (audioBytes != nullptr) *audioBytes = layout.dataSize;
    bool canonical = layout.dataOffset == uint64_t(kWaveHeaderSize) && layout.dataOffset + layout.dataSize == size;
    return canonical ? WaveForm::kCanonical : WaveForm::kOtherLayout;
}
