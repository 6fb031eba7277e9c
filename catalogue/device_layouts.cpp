#include "catalogue/device_layouts.h"

#include <cstring>

namespace {

// pcecd.cpp reads cd_bios.rom, whatever the card.
const char* misterCard(const KnownCard&) { return "cd_bios.rom"; }

// The core's data.json names a card slot's file and the names it takes
// instead; it has none for the Games Express card.
const char* pocketCard(const KnownCard& card) {
    bool usa = card.region == CardRegion::kUsa;
    switch (card.kind) {
        case CardKind::kSuperSystemCard3:
            return usa ? "bios_3_0_usa.pce" : "bios_3_0_jap.pce";
        case CardKind::kSystemCard2:
            return usa ? "bios_2_0_usa.pce" : "bios_2_0_jap.pce";
        case CardKind::kSystemCard1:
            return "bios_1_0_jap.pce";
        case CardKind::kGamesExpress:
            break;
    }
    return nullptr;
}

// The Duo's documentation takes any name ending in .pce: libretro's names,
// with a "u" for a US card.
const char* duoCard(const KnownCard& card) {
    bool usa = card.region == CardRegion::kUsa;
    switch (card.kind) {
        case CardKind::kSuperSystemCard3:
            return usa ? "syscard3u.pce" : "syscard3.pce";
        case CardKind::kSystemCard2:
            return usa ? "syscard2u.pce" : "syscard2.pce";
        case CardKind::kSystemCard1:
            return "syscard1.pce";
        case CardKind::kGamesExpress:
            break;
    }
    return "gexpress.pce";
}

}  // namespace

// Every BIN/CUE layout keeps each pregap inside the files under INDEX 00 and
// writes no PREGAP line: the Pocket's loader fails on one, and none needs it.
// Every sheet numbers its tracks 1, 2, 3 on, as MiSTer's, MiST's and the
// Pocket's loaders stop at a number out of turn. docs/devices.md gives each
// number below with the place in the loader's code it comes from.
const DeviceLayout kDeviceLayouts[] = {
    {"redump", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, true, false,
     nullptr, "", false, UsCardForm::kEither, 0},
    // pcecdd.cpp reads lines into 128 bytes and at most 100 KiB of a sheet.
    {"mister", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 127, 100 * 1024 - 1, 0, true,
     false, false, misterCard, "", true, UsCardForm::kOriginalDump, 0},
    // cue_parser.c takes one FILE and words of up to 127 characters.
    {"mist", ImageFormat::kBinCue, BinFiles::kOneForTheDisc, AudioFiles::kBinary, 0, 0, 127, true, false, false,
     nullptr, "", false, UsCardForm::kEither, 0},
    // Core 0.2.3's cue.cpp reads lines into 128 bytes and the whole sheet
    // into 16 KiB from byte 512 on, up to a zero byte.
    {"pocket", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 127, 16384 - 512 - 1, 0, true,
     false, false, pocketCard, "", false, UsCardForm::kAsEmulatorsKeepIt, kPocketReportedNoBoot},
    // The jailbreak firmware's documentation: WAV files of the plain 44-byte
    // header and whole sectors of audio; a single BIN plays its audio from
    // the wrong place.
    {"duo", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kWave, 0, 0, 0, true, false, false,
     duoCard, "BIOS", true, UsCardForm::kEither, 0},
    {"geargrafx", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, false, false,
     nullptr, "", false, UsCardForm::kEither, 0},
    // beetle-pce's CDAccess_Image reads a WAVE file's bytes raw, its header as sound.
    {"libretro", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, false, false,
     nullptr, "", false, UsCardForm::kEither, 0},
    {"ares", ImageFormat::kBinCue, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, false, true,
     nullptr, "", false, UsCardForm::kEither, 0},
    {"mame", ImageFormat::kChd, BinFiles::kOnePerTrack, AudioFiles::kBinary, 0, 0, 0, false, false, false,
     nullptr, "", false, UsCardForm::kEither, 0},
};

const uint32_t kDeviceLayoutCount = sizeof kDeviceLayouts / sizeof kDeviceLayouts[0];

const DeviceLayout* deviceLayoutNamed(const char* name) {
    for (const DeviceLayout& layout : kDeviceLayouts) {
        if (std::strcmp(layout.name, name) == 0) return &layout;
    }
    return nullptr;
}
