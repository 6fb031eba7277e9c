#include "repair/wave_track_check.h"

#include "platform/system_calls.h"
#include "repair/wave_chunks.h"
#include "repair/wave_header.h"

WaveForm inspectWaveTrack(const std::string& folder, const char* name, ReportSink* report) {
    FileHandle file = systemCalls->openForReading((folder + name).c_str());
    if (file == kNoFile) {
        if (report != nullptr) reportError(*report, "Error:\tCannot open '%s' to check its header : ", name);
        return WaveForm::kUnreadable;
    }
    WaveLayout layout;
    uint64_t size = 0;
    bool read = systemCalls->fileSize(file, &size);
    bool isWave = read && readWaveLayout(file, &layout);
    systemCalls->closeFile(file);
    if (!read) {
        if (report != nullptr) reportError(*report, "Error:\tCannot read '%s' to check its header : ", name);
        return WaveForm::kUnreadable;
    }
    if (!isWave) {
        if (report != nullptr) {
            appendReport(*report,
                         "Error:\t'%s' is no WAV file of CD audio: it has no readable format and data chunk.\r\n",
                         name);
        }
        return WaveForm::kNotCdAudio;
    }
    if (!(report != nullptr ? layoutIsCdAudio(layout, *report) : isCdAudioLayout(layout))) return WaveForm::kNotCdAudio;
    bool canonical = layout.dataOffset == uint64_t(kWaveHeaderSize) && layout.dataOffset + layout.dataSize == size;
    return canonical ? WaveForm::kCanonical : WaveForm::kOtherLayout;
}
