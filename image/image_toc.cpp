#include "image/image_toc.h"

bool blocksReading(ImageIssueKind kind) {
    switch (kind) {
    case ImageIssueKind::kUnknownCommand:
    case ImageIssueKind::kIgnoredLine:
    case ImageIssueKind::kFileWithoutTrack:
    case ImageIssueKind::kLetterCase:
    case ImageIssueKind::kPartialSector:
    case ImageIssueKind::kLengthUnsaid:
    case ImageIssueKind::kPregapUnsaid:
    case ImageIssueKind::kChdMetadataDiffers:
        return false;
    default:
        return true;
    }
}

bool ImageToc::readable() const {
    for (const ImageIssue& issue : issues) {
        if (blocksReading(issue.kind)) return false;
    }
    return !tracks.empty();
}
