/*
 * Finds which games of a list can be dumps of a title's disc, by track numbers and file sizes
 * alone. Entries are grouped by their game ordinal, set out by track, and laid on the disc by
 * layoutOfDisc, first with the audio files and, failing that, with the data files only. The dumps
 * point into the entries passed in, so that vector must outlive them unchanged.
 */
#include "verify/redump_dumps.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "catalogue/title_summary.h"

namespace {

bool sameEntry(const RedumpEntry& a, const RedumpEntry& b) {
    return a.track == b.track && a.size == b.size && a.crc32 == b.crc32 && std::memcmp(a.sha1, b.sha1, 20) == 0;
}

bool sameDump(const RedumpDump& a, const RedumpDump& b) {
    if (a.name != b.name || a.tracks.size() != b.tracks.size()) return false;
    for (size_t k = 0; k < a.tracks.size(); ++k) {
        // Both must have the track or both lack it, which also makes the dereference below valid.
        if ((a.tracks[k] == nullptr) != (b.tracks[k] == nullptr)) return false;
        if (a.tracks[k] != nullptr && !sameEntry(*a.tracks[k], *b.tracks[k])) return false;
    }
    return true;
}

}  // namespace

std::vector<RedumpDump> dumpsOfDisc(int row, const std::vector<RedumpEntry>& entries) {
    uint32_t count = summarizeTitle(row).trackCount;
    std::map<uint32_t, std::vector<const RedumpEntry*>> games;
    for (const RedumpEntry& entry : entries) games[entry.game].push_back(&entry);
    std::vector<RedumpDump> dumps;
    for (const auto& [game, files] : games) {
        RedumpDump dump{files.front()->name, std::vector<const RedumpEntry*>(count, nullptr), {row, {}}, false};
        bool ofThisDisc = true;
        for (const RedumpEntry* entry : files) {
            if (entry->track < 1 || entry->track > count) {
                ofThisDisc = false;
                break;
            }
            const RedumpEntry*& slot = dump.tracks[entry->track - 1];
            // The same file listed twice is harmless; two that differ rule the game out.
            if (slot != nullptr && !sameEntry(*slot, *entry)) ofThisDisc = false;
            slot = entry;
        }
        if (!ofThisDisc) continue;
        std::vector<KnownFile> known(count), dataOnly(count);
        bool anyAudio = false;
        for (uint32_t k = 0; k < count; ++k) {
            if (dump.tracks[k] == nullptr) continue;
            known[k] = KnownFile{true, dump.tracks[k]->size, PregapForm::kMode1};
            if (titleTable[row].tracks[k].isAudio != 0) {
                anyAudio = true;
            } else {
                dataOnly[k] = known[k];
            }
        }
        dump.audioKnown = anyAudio && layoutOfDisc(row, known, &dump.layout);
        // The audio sizes did not fit, or none were given. The data tracks alone may still place
        // the dump; with no data file either there is nothing to compare.
        if (!dump.audioKnown) {
            bool anyData = std::any_of(dataOnly.begin(), dataOnly.end(), [](const KnownFile& f) { return f.given; });
            if (!anyData || !layoutOfDisc(row, dataOnly, &dump.layout)) continue;
        }
        // Compared before the move below, which empties dump.
        bool listedBefore = std::any_of(dumps.begin(), dumps.end(), [&](const RedumpDump& d) { return sameDump(d, dump); });
        if (!listedBefore) dumps.push_back(std::move(dump));
    }
    return dumps;
}
