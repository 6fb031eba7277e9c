#include "cli/arguments/json_output.h"

#include <nlohmann/json.hpp>
#include <cstdio>

#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/limits.h"
#include "platform/windows1252.h"

nlohmann::json titleJson(int row) {
    char title[kMaxPath * 3];
    windows1252ToUtf8(titleOf(row), title, sizeof title);
    TitleSummary summary = summarizeTitle(row);
    nlohmann::json tracks = nlohmann::json::array();
    for (uint32_t slot = 0; slot < summary.trackCount; ++slot) {
        const TrackSpec& track = titleTable[row].tracks[slot];
        char file[32];
        std::snprintf(file, sizeof file, "Track-%02u.%s", slot + 1, track.isAudio != 0 ? "wav" : "iso");
        tracks.push_back({{"number", slot + 1},
                          {"kind", track.isAudio != 0 ? "audio" : "data"},
                          {"file", file},
                          {"size", track.byteSize}});
    }
    nlohmann::json redump = nlohmann::json::array();
    for (const RedumpDisc& disc : redumpDiscsOf(row)) {
        char crc[9], sha1[41];
        std::snprintf(crc, sizeof crc, "%08x", disc.crc32);
        for (int i = 0; i < 20; ++i) std::snprintf(sha1 + 2 * i, 3, "%02x", disc.sha1[i]);
        nlohmann::json dump = {{"name", redumpNameOf(disc)}, {"track", disc.track},
                               {"pregap", disc.pregapSectors}, {"size", disc.size},
                               {"crc32", crc},                 {"sha1", sha1},
                               {"everyTrack", holdsEveryTrack(disc)}};
        if (disc.edition) dump["fits"] = redumpRowsOf(disc);
        if (!disc.inDat) dump["inDat"] = false;
        redump.push_back(dump);
    }
    return {{"row", row}, {"title", title}, {"size", summary.totalSize}, {"tracks", tracks}, {"redump", redump}};
}

std::string jsonText(const nlohmann::json& value, int depth) {
    std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string indented;
    for (char c : text) {
        indented += c;
        // JSON escapes line breaks inside strings, so each one met here is layout; at depth 2 four
        // spaces follow it.
        if (c == '\n') indented.append(static_cast<size_t>(depth) * 2, ' ');
    }
    return indented;
}

void printJson(const nlohmann::json& document) {
    std::fputs(jsonText(document, 0).c_str(), stdout);
    std::fputs("\n", stdout);
}
