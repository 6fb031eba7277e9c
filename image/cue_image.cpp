#include "image/cue_image.h"

#include "image/cue_parse.h"
#include "image/image_files.h"

ImageToc readCueImage(const SystemCalls& system, const std::string& path) {
    ImageToc read;
    std::string text;
    if (!readImageText(system, path, &read, &text)) return read;
    ImageToc toc = parseCueSheet(text);
    toc.source = read.source;
    toc.folder = read.folder;
    if (!toc.readable()) return toc;
    placeImageFiles(system, &toc);
    if (toc.readable()) layImageTracks(&toc);
    return toc;
}
