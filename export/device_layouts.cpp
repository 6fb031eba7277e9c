#include "export/device_layouts.h"

#include <cstring>

// Every BIN/CUE layout keeps each pregap inside the files under INDEX 00 and
// writes no PREGAP line: the Pocket's loader fails on one, and none needs it.
// Every sheet numbers its tracks 1, 2, 3 on, as MiSTer's, MiST's and the
// Pocket's loaders stop at a number out of turn. docs/devices.md gives each
// number below with the place in the loader's code it comes from.
const DeviceLayout kDeviceLayouts[] = {
    {"redump", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, true, false,
     CardPlace::kNone, "", false, UsCardForm::kEither, 0},
    // pcecdd.cpp reads lines into 128 bytes and at most 100 KiB of a sheet.
    {"mister", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 127, 100 * 1024 - 1, 0, true,
     false, false, CardPlace::kUnderTheGames, "", true, UsCardForm::kOriginalDump, 0},
    // cue_parser.c takes one FILE and words of up to 127 characters.
    {"mist", ImageFormat::kBinCue, BinFiles::kOneForTheDisc, AudioFiles::kBinary, 0, 0, 127, true, false, false,
     CardPlace::kElsewhere, "", false, UsCardForm::kEither, 0},
    // Core 0.2.3's cue.cpp reads lines into 128 bytes and the whole sheet
    // into 16 KiB from byte 512 on, up to a zero byte.
    {"pocket", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 127, 16384 - 512 - 1, 0, true,
     false, false, CardPlace::kUnderTheGames, "", false, UsCardForm::kAsEmulatorsKeepIt, kPocketReportedNoBoot},
    // The jailbreak firmware's documentation: WAV files of the plain 44-byte
    // header and whole sectors of audio; a single BIN plays its audio from
    // the wrong place.
    {"duo", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kWave, 0, 0, 0, true, false, false,
     CardPlace::kUnderTheGames, "BIOS/", true, UsCardForm::kEither, 0},
    {"geargrafx", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, false, false,
     CardPlace::kElsewhere, "", false, UsCardForm::kEither, 0},
    // beetle-pce's CDAccess_Image reads a WAVE file's bytes raw, its header as sound.
    {"libretro", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, false, false,
     CardPlace::kElsewhere, "", false, UsCardForm::kEither, 0},
    {"ares", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, false, true,
     CardPlace::kElsewhere, "", false, UsCardForm::kEither, 0},
    {"mame", ImageFormat::kChd, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, false, false,
     CardPlace::kElsewhere, "", false, UsCardForm::kEither, 0},
};

const uint32_t kDeviceLayoutCount = sizeof kDeviceLayouts / sizeof kDeviceLayouts[0];

const DeviceLayout* deviceLayoutNamed(const char* name) {
    for (const DeviceLayout& layout : kDeviceLayouts) {
        if (std::strcmp(layout.name, name) == 0) return &layout;
    }
    return nullptr;
}
