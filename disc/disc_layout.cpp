#include "disc/disc_layout.h"

#include <algorithm>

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

// The pregap a data track's file holds where it is known: the file's own,
// else, for a file of a known size, what it holds beyond all the track's
// data; false for a size of no whole number of sectors, a file that holds
// none of the track's data (or less than all of it, where its pregap is not
// known), or, from its size alone, a longer pregap than any disc has.
bool knownPregap(const KnownFile& file, uint32_t sectors, uint32_t* pregap) {
    uint64_t fileSectors = file.size / kRawSectorSize;
    if (file.size % kRawSectorSize != 0) return false;
    if (file.pregap != kUnknownPregap) {
        *pregap = file.pregap;
        return fileSectors > file.pregap && fileSectors - file.pregap <= sectors;
    }
    if (fileSectors < sectors || fileSectors - sectors > kLongestPregap) return false;
    *pregap = static_cast<uint32_t>(fileSectors - sectors);
    return true;
}

// Every file holds its own INDEX 01, a data track's file holds at least its
// first sector of data and at most all of it, and a pregap longer than
// kLongestPregap only where its source gives it, and the files follow one
// another from address 0 to the lead-out.
bool coversTheDisc(int row, const std::vector<KnownFile>& known, const std::vector<TrackSpan>& spans) {
    uint32_t count = static_cast<uint32_t>(spans.size());
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t start = trackStart(row, k);
        if (spans[k].fileStart > start || start >= spans[k].fileEnd) return false;
        if (spans[k].fileEnd != (k + 1 < count ? spans[k + 1].fileStart : leadOutOf(row))) return false;
        if (isAudio(row, k)) continue;
        uint32_t pregap = start - spans[k].fileStart;
        if (spans[k].fileEnd > start + trackSectors(titleTable[row].tracks[k])) return false;
        if (pregap > kLongestPregap && known[k].pregap != pregap) return false;
    }
    return count > 0 && spans[0].fileStart == 0;
}

// The files one after another from address 0, each of its known size, each
// that has a known pregap at just that; a data track's file of no known size
// holds what is left before its data, and ends where the next file's known
// pregap puts its start, else with its data.
bool tileFromSizes(int row, const std::vector<KnownFile>& known, std::vector<TrackSpan>* spans) {
    uint32_t cursor = 0, count = static_cast<uint32_t>(spans->size());
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t start = trackStart(row, k);
        if (cursor > start || (known[k].pregap != kUnknownPregap && known[k].pregap != start - cursor)) return false;
        uint64_t end = start + uint64_t(trackSectors(titleTable[row].tracks[k]));
        if (known[k].given) {
            if (known[k].size % kRawSectorSize != 0) return false;
            end = cursor + known[k].size / kRawSectorSize;
        } else if (k + 1 < count && known[k + 1].pregap != kUnknownPregap) {
            end = trackStart(row, k + 1) - std::min(known[k + 1].pregap, trackStart(row, k + 1));
        }
        if (end > leadOutOf(row) || end < cursor) return false;
        PregapForm form = isAudio(row, k) ? PregapForm::kMode1 : known[k].form;
        (*spans)[k] = TrackSpan{cursor, static_cast<uint32_t>(end), form};
        cursor = (*spans)[k].fileEnd;
    }
    return true;
}

// Each data track's file at its place, with its known pregap or the default,
// to its known end or its data's; the audio tracks' files fill what lies
// between.
bool anchorData(int row, const std::vector<KnownFile>& known, std::vector<TrackSpan>* spans) {
    uint32_t count = static_cast<uint32_t>(spans->size());
    for (uint32_t k = 0; k < count; ++k) {
        if (isAudio(row, k)) continue;
        uint32_t start = trackStart(row, k), data = trackSectors(titleTable[row].tracks[k]);
        uint32_t pregap = known[k].pregap != kUnknownPregap ? known[k].pregap : defaultPregap(row, k);
        if (known[k].given && !knownPregap(known[k], data, &pregap)) return false;
        if (pregap > start) return false;
        uint32_t end = known[k].given ? start - pregap + static_cast<uint32_t>(known[k].size / kRawSectorSize)
                                      : start + data;
        (*spans)[k] = TrackSpan{start - pregap, end, known[k].form};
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
    if (!placed || !coversTheDisc(row, files, spans)) return false;
    *layout = DiscLayout{row, std::move(spans)};
    return true;
}

DiscLayout titleLayout(int row) {
    DiscLayout layout{row, {}};
    RedumpDiscs discs = redumpDiscsOf(row);
    if (discs.begin() != discs.end()) {
        const RedumpDisc& disc = *discs.begin();
        uint32_t count = summarizeTitle(row).trackCount;
        std::vector<KnownFile> known(count);
        for (uint32_t k = 1; disc.audioCount == 0 && k < count; ++k) {
            if (!isAudio(row, k) && isAudio(row, k - 1)) known[k].pregap = disc.laterPregap;
        }
        known[disc.track - 1] = KnownFile{true, disc.size, PregapForm::kMode1, disc.pregapSectors};
        for (uint32_t a = disc.firstAudio; a < disc.firstAudio + disc.audioCount; ++a) {
            const RedumpAudioTrack& audio = redumpAudioTracks[a];
            known[audio.track - 1] = KnownFile{true, audio.size, PregapForm::kMode1, audio.pregap};
        }
        if (layoutOfDisc(row, known, &layout)) return layout;
    }
    layoutOfDisc(row, {}, &layout);
    return layout;
}
