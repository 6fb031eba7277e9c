#include "verify/redump_dumps.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "scan/track_kind.h"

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

bool sameName(const std::string& one, const char* other) {
    // A NUL would end the name early: such a name is nobody's.
    return one.find('\0') == std::string::npos && sameNameIgnoringCase(one.c_str(), other);
}

// What a track file is named after: the part before " (Track N).bin", or
// before ".bin" for a disc of one track.
std::string fileNameBase(const std::string& file) {
    size_t end = file.rfind(" (Track ");
    if (end == std::string::npos && file.size() > 4) end = file.size() - 4;
    return end == std::string::npos ? file : file.substr(0, end);
}

bool namesDisc(const RedumpDump& dump, const RedumpDisc& disc) {
    if (sameName(dump.name, redumpNameOf(disc))) return true;
    return std::any_of(dump.tracks.begin(), dump.tracks.end(), [&disc](const RedumpEntry* entry) {
        return entry != nullptr && sameName(fileNameBase(entry->file), redumpFileNameOf(disc));
    });
}

bool namesOwnDisc(int row, const RedumpDump& dump) {
    RedumpDiscs own = redumpDiscsOf(row);
    return std::any_of(own.begin(), own.end(), [&dump](const RedumpDisc& disc) { return namesDisc(dump, disc); });
}

bool namesAnyDisc(const RedumpDump& dump) {
    return std::any_of(redumpDiscs, redumpDiscs + redumpDiscCount,
                       [&dump](const RedumpDisc& disc) { return namesDisc(dump, disc); });
}

}  // namespace

std::vector<RedumpDump> dumpsOfDisc(int row, const std::vector<RedumpEntry>& entries) {
    uint32_t count = summarizeTitle(row).trackCount;
    std::map<uint32_t, std::vector<const RedumpEntry*>> games;
    for (const RedumpEntry& entry : entries) games[entry.game].push_back(&entry);
    std::vector<RedumpDump> dumps;
    for (const auto& [game, files] : games) {
        RedumpDump dump{files.front()->name, std::vector<const RedumpEntry*>(count, nullptr), {row, {}}, false, false};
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
        bool anyAudio = false, anyData = false, everyTrack = true;
        uint32_t laterPregap = kUnknownPregap;
        for (uint32_t k = 0; k < count; ++k) {
            everyTrack = everyTrack && dump.tracks[k] != nullptr;
            if (dump.tracks[k] == nullptr) continue;
            known[k] = KnownFile{true, dump.tracks[k]->size, PregapForm::kMode1, dump.tracks[k]->pregap};
            if (titleTable[row].tracks[k].isAudio != 0) {
                anyAudio = true;
            } else {
                anyData = true;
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
        bool wholeDiscFits = everyTrack && layoutOfDisc(row, known, &dump.layout);
        // The row's own names first; every other title's only where the
        // sizes alone would make the game this title's.
        if (!namesOwnDisc(row, dump) && (!wholeDiscFits || namesAnyDisc(dump))) continue;
        dump.audioKnown = anyAudio && (wholeDiscFits || layoutOfDisc(row, known, &dump.layout));
        dump.dataKnown = wholeDiscFits || dump.audioKnown || (anyData && layoutOfDisc(row, dataOnly, &dump.layout));
        // A dump of the disc by its name alone whose files fit nowhere: the
        // disc as the title lays it out, none of its files compared.
        if (!dump.dataKnown) dump.layout = titleLayout(row);
        bool listedBefore = std::any_of(dumps.begin(), dumps.end(), [&](const RedumpDump& d) { return sameDump(d, dump); });
        if (!listedBefore) dumps.push_back(std::move(dump));
    }
    return dumps;
}

NoData noDataOf(const std::vector<RedumpDump>& dumps, uint32_t k) {
    if (dumps.empty()) return NoData{NoDataReason::kNoDump, 0};
    for (const RedumpDump& dump : dumps) {
        if (dump.tracks[k] != nullptr) return NoData{NoDataReason::kUnfitFile, dump.tracks[k]->size};
    }
    return NoData{NoDataReason::kNoFile, 0};
}
