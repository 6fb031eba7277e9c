#include "scan/track_kind.h"

#include <cstring>

namespace {

struct KindByExtension {
    const char* extension;  // lower case, with its dot
    TrackKind kind;
};

const KindByExtension kKinds[] = {
    {".iso", TrackKind::kData}, {".wav", TrackKind::kWave},       {".mp3", TrackKind::kMp3},
    {".ogg", TrackKind::kOggVorbis}, {".flac", TrackKind::kFlac},
};

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 32) : c; }

}  // namespace

bool sameNameIgnoringCase(const char* one, const char* other) {
    while (*one != '\0' && foldAscii(*one) == foldAscii(*other)) ++one, ++other;
    return *one == *other;
}

TrackKind trackKindOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return TrackKind::kNone;
    for (const KindByExtension& entry : kKinds) {
        if (sameNameIgnoringCase(dot, entry.extension)) return entry.kind;
    }
    return TrackKind::kNone;
}
