#include "verify/redump_dumps.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"

namespace {

bool sameEntry(const RedumpEntry& a, const RedumpEntry& b) {
    return a.track == b.track && a.size == b.size && a.crc32 == b.crc32 && std::memcmp(a.sha1, b.sha1, 20) == 0;
}

bool sameDump(const RedumpDump& a, const RedumpDump& b) {
    if (a.name != b.name || a.tracks.size() != b.tracks.size()) return false;
    for (size_t k = 0; k < a.tracks.size(); ++k) {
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
            if (slot != nullptr && !sameEntry(*slot, *entry)) ofThisDisc = false;
            slot = entry;
        }
        if (!ofThisDisc) continue;
        std::vector<KnownFile> known(count), dataOnly(count);
        bool anyAudio = false;
        uint32_t laterPregap = kUnknownPregap;
        for (uint32_t k = 0; k < count; ++k) {
            if (dump.tracks[k] == nullptr) continue;
            known[k] = KnownFile{true, dump.tracks[k]->size, PregapForm::kMode1, dump.tracks[k]->pregap};
            if (titleTable[row].tracks[k].isAudio != 0) {
                anyAudio = true;
            } else {
                // A DAT gives only the sizes of a file whose layout the
                // built-in data knows: its track may end before its ISO does.
                const RedumpDisc* builtIn = known[k].pregap == kUnknownPregap
                                                ? redumpDiscWithDataFile(dump.tracks[k]->sha1, dump.tracks[k]->size)
                                                : nullptr;
                uint32_t later = dump.tracks[k]->laterPregap;
                if (builtIn != nullptr && builtIn->track == k + 1) {
                    known[k].pregap = builtIn->pregapSectors;
                    later = builtIn->laterPregap;
                }
                dataOnly[k] = known[k];
                if (laterPregap == kUnknownPregap) laterPregap = later;
            }
        }
        // Without its audio files, the dump's other data tracks after audio,
        // whose files it does not give either, hold the pregap it says they
        // hold (its audio files, given, place them).
        for (uint32_t k = 1; k < count; ++k) {
            bool laterData = titleTable[row].tracks[k].isAudio == 0 && titleTable[row].tracks[k - 1].isAudio != 0;
            if (laterData && dump.tracks[k] == nullptr) dataOnly[k].pregap = laterPregap;
        }
        dump.audioKnown = anyAudio && layoutOfDisc(row, known, &dump.layout);
        if (!dump.audioKnown) {
            bool anyData = std::any_of(dataOnly.begin(), dataOnly.end(), [](const KnownFile& f) { return f.given; });
            if (!anyData || !layoutOfDisc(row, dataOnly, &dump.layout)) continue;
        }
        bool listedBefore = std::any_of(dumps.begin(), dumps.end(), [&](const RedumpDump& d) { return sameDump(d, dump); });
        if (!listedBefore) dumps.push_back(std::move(dump));
    }
    return dumps;
}
