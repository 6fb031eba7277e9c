#include "catalogue/device_layouts.h"

#include <cstring>

// Every BIN/CUE layout keeps each pregap inside the files under INDEX 00 and
// writes no PREGAP line: several loaders fail on one, and none needs it.
const DeviceLayout kDeviceLayouts[] = {
    {"redump", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0, false, true},
    {"mister", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0, true, false},
    {"mist", ImageFormat::kBinCue, BinFiles::kOneForTheDisc, 0, true, false},
    {"pocket", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 26, true, false},
    {"duo", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0, true, false},
    {"geargrafx", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0, false, false},
    {"libretro", ImageFormat::kBinCue, BinFiles::kOnePerTrack, 0, false, false},
    {"mame", ImageFormat::kChd, BinFiles::kOnePerTrack, 0, false, false},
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
