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

bool equalIgnoringCase(const char* text, const char* lower) {
    for (; *lower != '\0'; ++text, ++lower) {
        char c = *text >= 'A' && *text <= 'Z' ? static_cast<char>(*text | 32) : *text;
        if (c != *lower) return false;
    }
    return *text == '\0';
}

}  // namespace

TrackKind trackKindOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return TrackKind::kNone;
    for (const KindByExtension& entry : kKinds) {
        if (equalIgnoringCase(dot, entry.extension)) return entry.kind;
    }
    return TrackKind::kNone;
}
