#include "scan/size_comparison.h"

#include "catalogue/title_summary.h"
#include "disc/cd_audio.h"
#include "scan/track_kind.h"

uint32_t wrongSizeCount(const SetListing& set, int row) {
    const TrackSpec* tracks = titleTable[row].tracks;
    uint32_t count = summarizeTitle(row).trackCount, wrong = 0;
    for (uint32_t k = 0; k < set.count && k < count; ++k) wrong += set.files[k].size != tracks[k].byteSize ? 1 : 0;
    return wrong;
}

ScanOutcome compareWithTitle(const SetListing& set, int row) {
    if (set.error != ListingError::kNone) return ScanOutcome::kFailed;
    if (set.namesUneven || set.count != summarizeTitle(row).trackCount) return ScanOutcome::kSetUnfit;
    return wrongSizeCount(set, row) > 0 ? ScanOutcome::kSizesWrong : ScanOutcome::kSizesMatch;
}

TrackState trackStateOf(const TrackFile& file, const TrackSpec& track) {
    if (file.length == TrackLength::kUndecodable) return TrackState::kUndecodable;
    bool atSize = file.size == track.byteSize;
    if (track.isAudio != 0) {
        switch (file.wave) {
            case WaveForm::kNotCdAudio:
                return TrackState::kNotCdAudio;
            case WaveForm::kUnreadable:
                return TrackState::kUnreadable;
            case WaveForm::kOtherLayout: {
                // The audio stands behind other chunks with its track's
                // length: only the chunks around it make the file's size.
                bool audioExact = file.audioOffset != uint64_t(kWaveHeaderSize) &&
                                  file.audioBytes + kWaveHeaderSize == track.byteSize;
                if (atSize || audioExact) return TrackState::kOtherLayout;
                break;
            }
            default:
                break;
        }
    }
    if (!atSize) return file.size < track.byteSize ? TrackState::kSmaller : TrackState::kLarger;
    return file.length == TrackLength::kOfFile ? TrackState::kOk : TrackState::kCompressed;
}
