#include "decode/compressed_tracks.h"

#include <cstring>

#include "catalogue/title_table.h"
#include "decode/wave_decoding.h"
#include "report/decode_texts.h"
#include "report/report_log.h"
#include "scan/track_kind.h"

namespace {

const char* const kPatterns[] = {"*.MP3", "*.OGG", "*.FLAC", nullptr};

bool isCompressed(const char* name) { return isCompressedKind(trackKindOf(name)); }

}  // namespace

const CompressedTracks* compressedTracks() {
    static const CompressedTracks tracks = {kPatterns, compressedWaveSize};
    return &tracks;
}

DecodeOutcome decodeCompressedTracks(SetListing* set, int row, uint32_t limitBytes, Progress* progress,
                                     ReportSink& report) {
    uint32_t count = 0, failures = 0, done = 0;
    for (uint32_t k = 0; k < set->count; ++k) count += isCompressed(set->files[k].name) ? 1 : 0;
    const TrackSpec* tracks = titleTable[row].tracks;
    for (uint32_t k = 0; k < set->count; ++k) {
        TrackFile& file = set->files[k];
        if (!isCompressed(file.name)) continue;
        ++done;
        if (tracks[k].isAudio == 0) {
            appendReport(report, kErrorCompressedInDataTrackPlace,
                         file.name);
            ++failures;
            continue;
        }
        char wave[kMaxPath];
        waveNameOf(file.name, wave);
        if (!decodeIntoWave(set->folder.c_str(), file.name, wave, tracks[k].byteSize,
                            DecodeStep{limitBytes, done, count, progress, report})) {
            ++failures;
            continue;
        }
        std::memcpy(file.name, wave, sizeof wave);
        file.size = tracks[k].byteSize;
    }
    if (count > 0) appendReport(report, kEmptyLine);
    return DecodeOutcome{count - failures, failures};
}
