#include "disc/disc_layout.h"

#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "disc/cd_sector.h"
#include "disc/cd_audio.h"

namespace {

bool isAudio(int row, uint32_t k) { return titleTable[row].tracks[k].isAudio != 0; }

// Whether a data track's file may hold pregap sectors before its data: up
// to its address, and, where more than its gap, leaving the audio track
// before it a sector of its own.
bool pregapFits(int row, uint32_t k, uint32_t pregap) {
    uint32_t gap = gapBefore(row, k);
    if (pregap <= gap) return true;
    return k > 0 && isAudio(row, k - 1) && pregap - gap < trackSectors(titleTable[row].tracks[k - 1]) &&
           pregap <= kLongestPregap;
}

// The pregap a data track's file holds where no file says: as the title's
// first mapped dump has it (its data track's, or its other data tracks'),
// where it fits, else the whole gap.
uint32_t defaultPregap(int row, uint32_t k) {
    uint32_t gap = gapBefore(row, k);
    RedumpDiscs discs = redumpDiscsOf(row);
    if (k == 0 || !isAudio(row, k - 1) || discs.begin() == discs.end()) return gap;
    const RedumpDisc& disc = *discs.begin();
    uint32_t pregap = disc.track == k + 1 ? disc.pregapSectors : disc.laterPregap;
    return pregapFits(row, k, pregap) ? pregap : gap;
}

// The audio files from first to last, which lie between from and to, each
// from its INDEX 01 (the first from where the files before it end).
void fillAudio(int row, uint32_t first, uint32_t last, uint32_t from, uint32_t to, std::vector<TrackSpan>* spans) {
    for (uint32_t k = first; k <= last; ++k) {
        (*spans)[k].fileStart = k == first ? from : trackStart(row, k);
        (*spans)[k].fileEnd = k == last ? to : trackStart(row, k + 1);
    }
}

// The pregap a data track's file of a known size holds; false for a size
// that holds no whole number of sectors, less than the track's data, or a
// longer pregap than any disc has.
bool knownPregap(uint64_t size, uint32_t sectors, uint32_t* pregap) {
    uint64_t fileSectors = size / kRawSectorSize;
    if (size % kRawSectorSize != 0 || fileSectors < sectors || fileSectors - sectors > kLongestPregap) return false;
    *pregap = static_cast<uint32_t>(fileSectors - sectors);
    return true;
}

// Every file holds its own INDEX 01, a data track's file ends with its
// data, and the files follow one another from address 0 to the lead-out.
bool coversTheDisc(int row, const std::vector<TrackSpan>& spans) {
    uint32_t count = static_cast<uint32_t>(spans.size());
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t start = trackStart(row, k);
        if (spans[k].fileStart > start || start >= spans[k].fileEnd) return false;
        if (!isAudio(row, k) && spans[k].fileEnd != start + trackSectors(titleTable[row].tracks[k])) return false;
        if (spans[k].fileEnd != (k + 1 < count ? spans[k + 1].fileStart : leadOutOf(row))) return false;
        if (!isAudio(row, k) && start - spans[k].fileStart > kLongestPregap) return false;
    }
    return count > 0 && spans[0].fileStart == 0;
}

// The files one after another from address 0, each audio file of its known
// size; a data track's file takes what is left before its data.
bool tileFromSizes(int row, const std::vector<KnownFile>& known, std::vector<TrackSpan>* spans) {
    uint32_t cursor = 0;
    for (uint32_t k = 0; k < spans->size(); ++k) {
        uint64_t sectors = known[k].size / kRawSectorSize;
        if (isAudio(row, k)) {
            if (known[k].size % kRawSectorSize != 0 || sectors > leadOutOf(row) - cursor) return false;
            (*spans)[k] = TrackSpan{cursor, cursor + static_cast<uint32_t>(sectors), PregapForm::kMode1};
        } else {
            uint32_t start = trackStart(row, k), pregap = 0;
            if (known[k].given && !knownPregap(known[k].size, trackSectors(titleTable[row].tracks[k]), &pregap)) {
                return false;
            }
            if (!known[k].given) pregap = start >= cursor ? start - cursor : kLongestPregap + 1;
            if (pregap > start || start - pregap != cursor) return false;
            (*spans)[k] = TrackSpan{cursor, start + trackSectors(titleTable[row].tracks[k]), known[k].form};
        }
        cursor = (*spans)[k].fileEnd;
    }
    return true;
}

// Each data track's file at its place, with its known pregap or the default;
// the audio tracks' files fill what lies between.
bool anchorData(int row, const std::vector<KnownFile>& known, std::vector<TrackSpan>* spans) {
    uint32_t count = static_cast<uint32_t>(spans->size());
    for (uint32_t k = 0; k < count; ++k) {
        if (isAudio(row, k)) continue;
        uint32_t start = trackStart(row, k), pregap = defaultPregap(row, k);
        if (known[k].given && !knownPregap(known[k].size, trackSectors(titleTable[row].tracks[k]), &pregap)) {
            return false;
        }
        if (pregap > start) return false;
        (*spans)[k] = TrackSpan{start - pregap, start + trackSectors(titleTable[row].tracks[k]), known[k].form};
    }
    for (uint32_t k = 0; k < count;) {
        if (!isAudio(row, k)) {
            ++k;
            continue;
        }
        uint32_t last = k;
        while (last + 1 < count && isAudio(row, last + 1)) ++last;
        uint32_t from = k == 0 ? 0 : (*spans)[k - 1].fileEnd;
        uint32_t to = last + 1 < count ? (*spans)[last + 1].fileStart : leadOutOf(row);
        if (from > to) return false;
        fillAudio(row, k, last, from, to, spans);
        k = last + 1;
    }
    return true;
}

}  // namespace

uint32_t trackSectors(const TrackSpec& track) {
    return track.isAudio != 0 ? (track.byteSize - kWaveHeaderSize) / kRawSectorSize : track.byteSize / kUserDataSize;
}

uint32_t gapBefore(int row, uint32_t k) {
    const TitleRecord& record = titleTable[row];
    if (k == 0) return record.leadInSectors;
    if (record.tracks[k].isAudio == record.tracks[k - 1].isAudio) return 0;
    return record.tracks[k].isAudio != 0 ? kAudioAfterDataGap : kDataAfterAudioGap;
}

uint32_t trackStart(int row, uint32_t k) {
    uint32_t address = 0;
    for (uint32_t j = 0; j < k; ++j) address += gapBefore(row, j) + trackSectors(titleTable[row].tracks[j]);
    return address + gapBefore(row, k);
}

uint32_t leadOutOf(int row) {
    uint32_t last = summarizeTitle(row).trackCount - 1;
    return trackStart(row, last) + trackSectors(titleTable[row].tracks[last]);
}

bool layoutOfDisc(int row, const std::vector<KnownFile>& known, DiscLayout* layout) {
    uint32_t count = summarizeTitle(row).trackCount;
    std::vector<KnownFile> files(known);
    files.resize(count);
    uint32_t audioKnown = 0, audioTracks = 0;
    for (uint32_t k = 0; k < count; ++k) {
        if (!isAudio(row, k)) continue;
        ++audioTracks;
        audioKnown += files[k].given ? 1 : 0;
    }
    // Some audio files given and not others describe no disc.
    if (audioKnown != 0 && audioKnown != audioTracks) return false;
    std::vector<TrackSpan> spans(count, TrackSpan{0, 0, PregapForm::kMode1});
    bool placed = audioKnown != 0 ? tileFromSizes(row, files, &spans) : anchorData(row, files, &spans);
    if (!placed || !coversTheDisc(row, spans)) return false;
    *layout = DiscLayout{row, std::move(spans)};
    return true;
}

DiscLayout titleLayout(int row) {
    DiscLayout layout{row, {}};
    layoutOfDisc(row, {}, &layout);
    return layout;
}
