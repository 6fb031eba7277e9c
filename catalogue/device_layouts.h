#pragma once
#include <cstdint>

// What the loaders of the devices collectors play these discs on take. A
// device is a row of kDeviceLayouts: adding one is adding a row.

enum class ImageFormat { kBinCue, kChd };

// How many BIN files a BIN/CUE export writes: one a track (redump's), or one
// for the whole disc, its sheet giving each track's place in it.
enum class BinFiles { kOnePerTrack, kOneForTheDisc };

struct DeviceLayout {
    const char* name;  // as --for takes it
    ImageFormat format;
    BinFiles files;
    // The most files (the sheet included) the device takes for a game: a disc
    // that needs more is written as one BIN. 0 where it takes any number.
    uint32_t largestFileCount;
    bool folderOfItsOwn;  // each game in a folder named after it
    // The sheet of a disc redump has dumped begins as redump's does (with
    // its catalog line, where it has one), so that it is redump's byte for byte.
    bool redumpsSheet;
};

extern const DeviceLayout kDeviceLayouts[];
extern const uint32_t kDeviceLayoutCount;

// The layout --for name asks for; null for no such device.
const DeviceLayout* deviceLayoutNamed(const char* name);

// Whether a disc of trackCount tracks is one BIN for device.
BinFiles binFilesFor(const DeviceLayout& device, uint32_t trackCount);
