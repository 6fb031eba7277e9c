#include "repair/wave_track_check.h"

#include "platform/system_calls.h"
#include "repair/wave_chunks.h"
#include "repair/wave_header.h"
#include "report/report_log.h"

WaveForm inspectWaveTrack(const char* name, WaveProblems problems) {
    bool report = problems == WaveProblems::kReported;
    FileHandle file = systemCalls->openForReading(name);
    if (file == kNoFile) {
        if (report) reportError("Error:\tCannot open '%s' to check its header : ", name);
        return WaveForm::kUnreadable;
    }
    WaveLayout layout;
    uint64_t size = 0;
    bool read = systemCalls->fileSize(file, &size);
    bool isWave = read && readWaveLayout(file, &layout);
    systemCalls->closeFile(file);
    if (!read) {
        if (report) reportError("Error:\tCannot read '%s' to check its header : ", name);
        return WaveForm::kUnreadable;
    }
    if (!isWave) {
        if (report) {
            appendReport("Error:\t'%s' is no WAV file of CD audio: it has no readable format and data chunk.\r\n",
                         name);
        }
        return WaveForm::kNotCdAudio;
    }
    if (!(report ? layoutIsCdAudio(layout) : isCdAudioLayout(layout))) return WaveForm::kNotCdAudio;
    bool canonical = layout.dataOffset == uint64_t(kWaveHeaderSize) && layout.dataOffset + layout.dataSize == size;
    return canonical ? WaveForm::kCanonical : WaveForm::kOtherLayout;
}
