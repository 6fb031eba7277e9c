// A build without the decoder libraries says so plainly instead of decoding,
// wherever a compressed track is met.
#include "decode/wave_decoding.h"

#include "report/decode_texts.h"
#include "report/report_log.h"

namespace {

void reportNoDecoder(const char* name, ReportSink& report) {
    appendReport(report, kErrorNoDecoderInThisBuild,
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
