#include "export/device_layouts.h"

#include <cstring>

// Every BIN/CUE layout keeps each pregap inside the files under INDEX 00 and
// writes no PREGAP line: several loaders fail on one, and none needs it.
const DeviceLayout kDeviceLayouts[] = {
    {"redump", "redump's own layout (DAT managers, most emulators)", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0,
     false, "one BIN a track, named as redump names the disc"},
    {"mister", "MiSTer, TurboGrafx-16 core", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0, true,
     "BIN/CUE or CHD, each game in a folder of its own, not zipped"},
    {"mist", "MiST and SiDi, PC Engine core", ImageFormat::kBinCue, BinFiles::kOneForTheDisc, 0, true,
     "a sheet with a single image file"},
    {"pocket", "Analogue Pocket, PC Engine CD core", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 26, true,
     "CUE + BIN, at most 26 files a game, a larger disc as one BIN; no PREGAP lines"},
    {"duo", "Analogue Duo and Super SD System 3", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0, true,
     "one sheet a folder; BIN/CUE, as WAV-based images are rejected"},
    {"geargrafx", "Geargrafx", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0, false,
     "CUE/BIN; sheets with PREGAP lines failed to load"},
    {"libretro", "libretro's PC Engine cores", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0, false,
     "CUE with BINARY tracks"},
    {"mame", "MAME", ImageFormat::kChd, BinFiles::kOnePerTrack, 0, false, "CHD, through its software list"},
};

const uint32_t kDeviceLayoutCount = sizeof kDeviceLayouts / sizeof kDeviceLayouts[0];

const DeviceLayout* deviceLayoutNamed(const char* name) {
    for (const DeviceLayout& layout : kDeviceLayouts) {
        if (std::strcmp(layout.name, name) == 0) return &layout;
    }
    return nullptr;
}

BinFiles binFilesFor(const DeviceLayout& device, uint32_t trackCount) {
    if (device.largestFileCount != 0 && trackCount + 1 > device.largestFileCount) return BinFiles::kOneForTheDisc;
    return device.files;
}
