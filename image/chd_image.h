#pragma once
#include <string>

#include "image/image_reading.h"

// A CHD read through chdman: its version and track metadata (chdman info,
// then dumpmeta for each track's whole line), and its sectors extracted
// (chdman extractcd) as one BIN with its sheet into a work folder of the
// run's own, whose sheet gives the TOC (the CHD's own path as its source,
// the work folder as its folder). The work folder lives as long as the
// reading, so that the TOC's file can be read; nothing is written beside
// the CHD.
// workParent: the folder (ending in a separator) in which the work folder
// is made; paths are passed to chdman as they are given, from this
// process's current folder.
ImageReading readChdImage(const SystemCalls& system, const std::string& path, const std::string& workParent);

// What chdman said of a CHD: "File Version" and the tags of its metadata
// from info's text, a track's fields from a CHT2 or CHTR line. False for
// text that says neither.
bool readChdInfo(const std::string& text, ChdFacts* facts, uint32_t* metadataCount);
bool readChdTrackLine(const std::string& text, ChdTrack* track);
