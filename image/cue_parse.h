#pragma once
#include <string>

#include "image/image_toc.h"

// The longest line a sheet may hold: a FILE line with the longest path and
// its words.
constexpr size_t kLongestSheetLine = 1024;

// What a CUE sheet's text says, read as emulators read it: FILE (BINARY,
// MOTOROLA, WAVE, AIFF, MP3, OGG, FLAC, and the other words emulators take
// for them), TRACK with its mode, INDEX, PREGAP, POSTGAP, FLAGS and CATALOG;
// REM, CD-TEXT and ISRC lines say nothing of the TOC and are passed over.
// Commands and words are taken in any letter case. Fills the files as named,
// the tracks with their positions in their files, the catalog, and an issue
// for each line that is wrong; the files are not looked at (image_files
// does that) and no address is laid.
ImageToc parseCueSheet(const std::string& text);
