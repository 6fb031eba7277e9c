#pragma once
#include <string>

#include "image/image_toc.h"
#include "platform/system_calls.h"

// The TOC of the CUE sheet at path and its files beside it: the sheet read
// (parseCueSheet), its files found (placeImageFiles) and its tracks laid
// (layImageTracks), each step only where the one before left nothing that
// blocks reading. Every fault is an issue of the record; nothing is written.
ImageToc readCueImage(const SystemCalls& system, const std::string& path);
