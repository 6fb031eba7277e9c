// A build without the decoder libraries says so plainly instead of decoding,
// wherever a compressed track is met.
#include "decode/wave_decoding.h"

#include "report/report_log.h"

namespace {

void reportNoDecoder(const char* name, ReportSink& report) {
    appendReport(report, "Error:\t'%s' is compressed; decoding MP3, Ogg Vorbis and FLAC tracks needs the Linux build of "
                 "trackmend.\r\n\tDecode it to a WAV file of the same name first.\r\n",
                 name);
}

}  // namespace

bool compressedWaveSize(const char*, const char* name, uint64_t*, ReportSink& report) {
    reportNoDecoder(name, report);
    return false;
}

bool decodeIntoWave(const char*, const char* name, const char*, uint32_t, const DecodeStep& step) {
    reportNoDecoder(name, step.report);
    return false;
}
