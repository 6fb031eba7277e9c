/*
 * Finds the display name and loader rule of a device layout by a plain search through a fixed
 * table, keyed by the layout's name.
 */
#include "report/device_words.h"

#include <cstring>

namespace {

struct NamedWords {
    const char* name;  // the layout's, as --for takes it
    DeviceWords words;
};

// A layout missing here gets empty words, not an error, so a new one needs its row. The order of
// the rows does not matter while their names differ.
const NamedWords kWords[] = {
    {"redump", {"redump's own layout (DAT managers, most emulators)", "one BIN a track, named as redump names the disc"}},
    {"mister", {"MiSTer, TurboGrafx-16 core", "BIN/CUE or CHD, each game in a folder of its own, not zipped"}},
    {"mist", {"MiST and SiDi, PC Engine core", "a sheet with a single image file"}},
    {"pocket",
     {"Analogue Pocket, PC Engine CD core", "CUE + BIN, at most 26 files a game, a larger disc as one BIN; no PREGAP lines"}},
    {"duo", {"Analogue Duo and Super SD System 3", "one sheet a folder; BIN/CUE, as WAV-based images are rejected"}},
    {"geargrafx", {"Geargrafx", "CUE/BIN; sheets with PREGAP lines failed to load"}},
    {"libretro", {"libretro's PC Engine cores", "CUE with BINARY tracks"}},
    {"mame", {"MAME", "CHD, through its software list"}},
};

}  // namespace

const DeviceWords& deviceWords(const DeviceLayout& layout) {
    for (const NamedWords& named : kWords) {
        // Compares whole names, case included: "mist" passes over the "mister" row and stops at
        // its own.
        if (std::strcmp(named.name, layout.name) == 0) return named.words;
    }
    // Static, because the caller gets a reference that must outlive this call, as the table's rows
    // do.
    static const DeviceWords kNone{"", ""};
    return kNone;
}
