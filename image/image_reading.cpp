#include "image/image_reading.h"

#include <cstring>

#include "image/chd_image.h"
#include "image/clone_cd.h"
#include "image/cue_image.h"
#include "scan/track_kind.h"

namespace {

const char* extensionOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot == nullptr ? "" : dot;
}

}  // namespace

bool isImageName(const char* name) {
    const char* extension = extensionOf(name);
    return sameNameIgnoringCase(extension, ".cue") || sameNameIgnoringCase(extension, ".chd") ||
           sameNameIgnoringCase(extension, ".ccd");
}

ImageReading readImage(const SystemCalls& system, const std::string& path, const std::string& workParent) {
    const char* extension = extensionOf(path.c_str());
    if (sameNameIgnoringCase(extension, ".chd")) return readChdImage(system, path, workParent);
    ImageReading reading;
    reading.toc = sameNameIgnoringCase(extension, ".ccd") ? readCloneCdImage(system, path) : readCueImage(system, path);
    return reading;
}
