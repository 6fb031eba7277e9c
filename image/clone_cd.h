#pragma once
#include <string>

#include "image/image_toc.h"
#include "platform/system_calls.h"

// The TOC of the CloneCD image whose .ccd is at path: the table's entries
// (each track's point, control and PLBA; A2's lead-out), its [TRACK N]
// sections' modes and indexes, over the raw sectors of NAME.img beside it,
// which holds the disc from its first sector on. NAME.sub, the subcode, is
// listed where there is one and never read as a track.
ImageToc readCloneCdImage(const SystemCalls& system, const std::string& path);
