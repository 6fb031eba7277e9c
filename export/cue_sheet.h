#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "disc/disc_layout.h"
#include "catalogue/device_layouts.h"

// The names of a BIN/CUE export's files and the text of its sheet, as
// redump writes them (see redumpTrackFileName); CRLF lines.

// The BIN files of a disc of trackCount tracks exported as files under name.
std::vector<std::string> binFileNames(const std::string& name, uint32_t trackCount, BinFiles files);

// The files of the disc of row exported under name: as binFileNames has
// them, each audio track's a WAV file ("NAME (Track N).wav") where audio asks
// for one and the disc is one file a track.
std::vector<std::string> trackFileNames(const std::string& name, int row, BinFiles files, AudioFiles audio);

// The sheet of the disc laid out as layout in the files fileNames (one a
// track, or one for the disc): each track's INDEX 00 where its file holds a
// pregap and its INDEX 01, in its file; a ".wav" file is a WAVE file, the
// rest BINARY; with catalogLine, first the "CATALOG 0000000000000" line
// redump's sheet of the disc has.
std::string cueSheetText(const DiscLayout& layout, const std::vector<std::string>& fileNames, bool catalogLine);

// What a device's loader would make of a sheet: its longest line (in
// characters, its line end left out), its length, and the longest name its
// FILE lines give.
struct SheetMeasure {
    uint32_t longestLine;
    uint32_t bytes;
    uint32_t longestFileName;
};
SheetMeasure measureSheet(const std::string& sheet);

// The files a disc is exported in for a device, and whether the device's
// loader can read the sheet that names them: the device's own form where its
// sheet keeps within the loader's limits, else one BIN for the disc where
// that one's does. fits false: neither does (measure is that of the sheet of
// the device's own form).
struct SheetFit {
    bool fits;
    BinFiles files;
    SheetMeasure measure;
};
SheetFit sheetFitFor(const DeviceLayout& device, const DiscLayout& layout, const std::string& name, bool catalogLine);
