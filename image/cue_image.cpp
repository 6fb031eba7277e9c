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
    for (const ImageIssue& issue : toc.issues) {
        if (blocksReading(issue.kind)) return toc;
    }
    placeImageFiles(system, &toc);
    layImageTracks(&toc);
    return toc;
}
