#pragma once
#include <memory>
#include <string>

#include "image/chdman_work.h"
#include "image/image_toc.h"

// An image's TOC with what its reading keeps while the TOC is used: a
// CHD's work folder, which holds the sectors chdman extracted.
struct ImageReading {
    ImageToc toc;
    std::unique_ptr<ChdmanWork> work;
};

// Whether a name is that of an image this folder reads: a CUE sheet, a
// CHD, a CloneCD image's .ccd (letter case aside).
bool isImageName(const char* name);

// The image at path, by its name's extension. workParent: where a CHD's
// work folder is made (see readChdImage); no other form writes anything.
ImageReading readImage(const SystemCalls& system, const std::string& path, const std::string& workParent);
