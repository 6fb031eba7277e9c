#include "verify/dat_file.h"

#include <cstdio>

namespace {

const std::string kNoName;

}  // namespace

const std::string& DatGame::name() const {
    for (const DatField& field : fields) {
        if (field.key == "name") return field.value;
    }
    return kNoName;
}

DatFile datFileOf(const std::vector<RedumpEntry>& entries) {
    DatFile dat;
    for (const RedumpEntry& entry : entries) {
        if (entry.game >= dat.games.size()) dat.games.resize(entry.game + 1);
        DatGame& game = dat.games[entry.game];
        if (game.fields.empty()) {
            game.fields.push_back(DatField{"name", entry.name});
            game.elements.push_back(DatElement{"description", {}, entry.name});
        }
        char size[24], crc[9], sha1[41];
        std::snprintf(size, sizeof size, "%llu", static_cast<unsigned long long>(entry.size));
        std::snprintf(crc, sizeof crc, "%08x", entry.crc32);
        for (int i = 0; i < 20; ++i) std::snprintf(sha1 + 2 * i, 3, "%02x", entry.sha1[i]);
        game.elements.push_back(
            DatElement{"rom", {{"name", entry.file}, {"size", size}, {"crc", crc}, {"sha1", sha1}}, ""});
    }
    return dat;
}
