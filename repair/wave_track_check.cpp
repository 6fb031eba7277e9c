#include "repair/wave_track_check.h"

#include "platform/system_calls.h"
#include "repair/wave_chunks.h"
#include "repair/wave_header.h"
#include "report/repair_texts.h"

WaveForm inspectWaveTrack(const std::string& folder, const char* name, ReportSink* report) {
    FileHandle file = systemCalls->openForReading((folder + name).c_str());
    if (file == kNoFile) {
        if (report != nullptr) reportError(*report, kErrorCannotOpenToCheckHeader, name);
        return WaveForm::kUnreadable;
    }
    WaveLayout layout;
    uint64_t size = 0;
    bool read = systemCalls->fileSize(file, &size);
    bool isWave = read && readWaveLayout(file, &layout);
    systemCalls->closeFile(file);
    if (!read) {
        if (report != nullptr) reportError(*report, kErrorCannotReadToCheckHeader, name);
        return WaveForm::kUnreadable;
    }
    if (!isWave) {
        if (report != nullptr) {
            appendReport(*report, kErrorNoCdAudioChunks, name);
        }
        return WaveForm::kNotCdAudio;
    }
    if (!(report != nullptr ? layoutIsCdAudio(layout, *report) : isCdAudioLayout(layout))) return WaveForm::kNotCdAudio;
    bool canonical = layout.dataOffset == uint64_t(kWaveHeaderSize) && layout.dataOffset + layout.dataSize == size;
    return canonical ? WaveForm::kCanonical : WaveForm::kOtherLayout;
}
