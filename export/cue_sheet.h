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

// The sheet of the disc laid out as layout in the files binNames (one a
// track, or one for the disc): each track's INDEX 00 where its file holds a
// pregap and its INDEX 01, in its file; with catalogLine, first the
// "CATALOG 0000000000000" line redump's sheet of the disc has.
std::string cueSheetText(const DiscLayout& layout, const std::vector<std::string>& binNames, bool catalogLine);
