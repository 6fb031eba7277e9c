#pragma once
#include <string>

#include "image/image_toc.h"
#include "platform/system_calls.h"

// The folder of an image's path (ending in a separator) and its bare name.
void splitImagePath(const std::string& path, std::string* folder, std::string* name);

// Finds each file the image names in toc's folder: by its name as written,
// else by one that differs only in letter case (found, and said: a
// case-sensitive system would not find it). A name that is a path is
// refused. Takes each file's size and, for a WAVE file, where its audio lies.
void placeImageFiles(const SystemCalls& system, ImageToc* toc);

// Lays each track's sectors out over its files and the disc (pieces, held
// pregap, length, address) and the lead-out, from the positions the image
// gives and the files' sizes; a file shorter than the positions need is an
// issue. A compressed file's sectors are not known: its last track's length
// and every address after it are left unsaid.
void layImageTracks(ImageToc* toc);

// The most bytes a sheet or a .ccd holds: a 99-track sheet with CD-TEXT on
// every track is some 20 KB.
constexpr uint32_t kMostImageTextBytes = 256 * 1024;

// The whole text of the image's own file at path (a sheet, a .ccd) into
// text, with toc's source and folder set; false with an issue told when it
// is no regular file, is larger than any such file, or cannot be read.
bool readImageText(const SystemCalls& system, const std::string& path, ImageToc* toc, std::string* text);
