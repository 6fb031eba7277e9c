#include "report/device_words.h"

#include <cstring>

namespace {

struct NamedWords {
    const char* name;  // the layout's, as --for takes it
    DeviceWords words;
};

const NamedWords kWords[] = {
    {"redump",
     {"redump's own layout (DAT managers, most emulators)", "redump's layout",
      "one BIN a track, named as redump names the disc",
      "one BIN a track and its sheet, as redump names and lays out the disc", "",
      "redump's layout holds no System Card"}},
    {"mister",
     {"MiSTer, TurboGrafx-16 core", "MiSTer's loader",
      "BIN/CUE, a folder a game; sheet lines of 127 characters at most",
      "a folder a game (under games/TGFX16-CD), one BIN a track and its sheet; one BIN for the disc where a "
      "line would pass 127 characters",
      "MP3, Ogg or FLAC files, sheet lines over 127 characters, zipped images, a US System Card in the form "
      "emulators keep it", ""}},
    {"mist",
     {"MiST and SiDi, PC Engine core", "MiST's loader", "a sheet with a single image file",
      "a folder a game, one BIN for the disc and its sheet",
      "a sheet naming more than one file, file names over 127 characters",
      "MiST loads it as a HuCard from its menu, or at start as tgfx16.rom in the SD card's root: copy "
      "it there"}},
    {"pocket",
     {"Analogue Pocket, PC Engine CD core", "the Pocket's core 0.2.3",
      "CUE + BIN, no PREGAP lines; a sheet of 15,871 bytes and lines of 127 at most",
      "a folder a game (under /Assets/pcecd/common), one BIN a track and its sheet; one BIN for the disc "
      "where the sheet would pass 15,871 bytes",
      "CHD, WAV files (every file after one is read 44 bytes off), PREGAP lines, a sheet over 15,871 bytes or a "
      "line over 127 characters, a US System Card as dumped", ""}},
    {"duo",
     {"Analogue Duo, jailbreak firmware", "the Duo's jailbreak firmware",
      "one sheet a folder; a file a track, the audio as WAV files of the plain 44-byte header",
      "a folder a game (under /Assets/pce/common), one BIN a data track, one WAV file an audio track, and its sheet",
      "a single BIN for the disc (its audio plays from the wrong place), WAV files of another header, two "
      "sheets in a folder", ""}},
    {"geargrafx",
     {"Geargrafx", "Geargrafx", "CUE/BIN, or CUE with ISO and WAV files", "one BIN a track and its sheet",
      "MP3 or Ogg files (read as raw sound), MODE2 tracks",
      "Geargrafx reads it from the file its settings name: choose it there"}},
    {"libretro",
     {"libretro's PC Engine cores (Beetle PCE, Beetle PCE Fast)", "libretro's cores", "CUE with BINARY tracks",
      "one BIN a track and its sheet",
      "WAV files (read raw, the header played as sound), MP3 or FLAC files, Ogg files but typed OGG",
      "libretro's cores read it from the front end's system folder as syscard3.pce (syscard2.pce, syscard1.pce "
      "or gexpress.pce, as the core option pce_fast_cdbios chooses), which an export does not reach: copy it there"}},
    {"ares",
     {"ares", "ares", "BIN/CUE; \"(USA)\" in a US game's path", "one BIN a track and its sheet, \"(USA)\" in the "
      "name of a US game's files",
      "CloneCD images, MP3, Ogg or FLAC files, \"(USA)\" in the path of a game from Japan (the path sets the "
      "region)",
      "ares reads it as the firmware its settings name: choose it there"}},
    {"mame",
     {"MAME", "MAME", "one CHD, loaded directly with -cdrom",
      "one CHD, loaded directly (mame pce -cart CARD -cdrom NAME.chd), not through a software list",
      "a redump set through its pcecd software list, which holds other dumps",
      "MAME takes a System Card of its own HuCard sets: mame pce -cart CARD"}},
};

}  // namespace

const DeviceWords& deviceWords(const DeviceLayout& layout) {
    for (const NamedWords& named : kWords) {
        if (std::strcmp(named.name, layout.name) == 0) return named.words;
    }
    static const DeviceWords kNone{"", "", "", "", "", ""};
    return kNone;
}
