#include "image/title_fit.h"

#include <algorithm>

#include "catalogue/title_summary.h"
#include "disc/disc_layout.h"

namespace {

bool sameKinds(const ImageToc& toc, int row) {
    if (summarizeTitle(row).trackCount != toc.tracks.size()) return false;
    for (uint32_t k = 0; k < toc.tracks.size(); ++k) {
        if ((titleTable[row].tracks[k].isAudio != 0) != toc.tracks[k].audio()) return false;
    }
    return true;
}

uint32_t imageExtent(const ImageToc& toc, uint32_t k) {
    uint32_t end = k + 1 < toc.tracks.size() ? toc.tracks[k + 1].address : toc.leadOut;
    return end - toc.tracks[k].address;
}

uint32_t discExtent(int row, uint32_t k, uint32_t count) {
    uint32_t end = k + 1 < count ? trackStart(row, k + 1) : leadOutOf(row);
    return end - trackStart(row, k);
}

TitleFit fitOf(const ImageToc& toc, int row) {
    TitleFit fit{row, true, {}, {}};
    uint32_t count = uint32_t(toc.tracks.size());
    for (uint32_t k = 0; k < count; ++k) {
        const ImageTrack& track = toc.tracks[k];
        uint32_t image = imageExtent(toc, k), disc = discExtent(row, k, count);
        if (image != disc) {
            fit.departures.push_back(
                {image < disc ? TocDepartureKind::kTrackShort : TocDepartureKind::kTrackLong, track.number, image, disc});
        }
        if (!track.audio() && track.address != trackStart(row, k)) {
            fit.departures.push_back({TocDepartureKind::kDataAddress, track.number, track.address, trackStart(row, k)});
        }
    }
    if (toc.leadOut != leadOutOf(row)) {
        fit.departures.push_back({TocDepartureKind::kLeadOut, 0, toc.leadOut, leadOutOf(row)});
    }
    fit.fits = fit.departures.empty();
    // Where the disc has a gap, redump's file of the track holds its pregap.
    DiscLayout layout = titleLayout(row);
    for (uint32_t k = 0; k < count && k < layout.spans.size(); ++k) {
        const ImageTrack& track = toc.tracks[k];
        if (gapBefore(row, k) == 0 && track.pregap == 0 && track.heldPregap == 0) continue;
        uint32_t disc = layout.pregapOf(k);
        if (track.pregap != 0) {
            fit.departures.push_back({TocDepartureKind::kPregapNotHeld, track.number, track.pregap, disc});
        } else if (track.heldPregap != disc) {
            fit.departures.push_back({TocDepartureKind::kPregapElsewhere, track.number, track.heldPregap, disc});
        }
    }
    uint32_t bigEndian = 0, first = 0;
    for (const ImageTrack& track : toc.tracks) {
        if (!track.audio() || track.order != ByteOrder::kBigEndian) continue;
        if (bigEndian++ == 0) first = track.number;
    }
    if (bigEndian != 0) fit.departures.push_back({TocDepartureKind::kAudioByteOrder, first, bigEndian, 0});
    for (const RedumpDisc& disc : redumpDiscsOf(row)) {
        uint32_t k = disc.track - 1u;
        if (k < count && !toc.tracks[k].audio() && toc.tracks[k].pregap == 0 &&
            toc.tracks[k].heldPregap == disc.pregapSectors) {
            fit.discs.push_back(&disc);
        }
    }
    return fit;
}

// Tracks whose length is not the disc's.
size_t lengthsDiffering(const TitleFit& fit) {
    return size_t(std::count_if(fit.departures.begin(), fit.departures.end(), [](const TocDeparture& departure) {
        return departure.kind == TocDepartureKind::kTrackShort || departure.kind == TocDepartureKind::kTrackLong;
    }));
}

}  // namespace

std::vector<TitleFit> fitTitles(const ImageToc& toc) {
    std::vector<TitleFit> fits;
    if (!toc.leadOutKnown || toc.tracks.empty()) return fits;
    for (const ImageTrack& track : toc.tracks) {
        if (!track.addressKnown) return fits;
    }
    for (int row = 0; row < kTitleCount; ++row) {
        if (!sameKinds(toc, row)) continue;
        TitleFit fit = fitOf(toc, row);
        if (fit.fits || (toc.tracks.size() > 1 && lengthsDiffering(fit) <= 1)) fits.push_back(std::move(fit));
    }
    std::stable_sort(fits.begin(), fits.end(), [](const TitleFit& one, const TitleFit& other) {
        if (one.fits != other.fits) return one.fits;
        return one.departures.size() < other.departures.size();
    });
    return fits;
}
