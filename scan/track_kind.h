#pragma once

// What a track file is, by its extension (letter case aside): the one place
// that says which names are tracks and how each kind is read.
enum class TrackKind {
    kNone,        // no track file
    kData,        // *.iso: a data track's user data
    kWave,        // *.wav: an audio track as CD audio
    kMp3,         // compressed audio tracks, decoded into WAV files
    kOggVorbis,
    kFlac,
};

TrackKind trackKindOf(const char* name);

// Whether two names are one but for the letter case of A to Z, as file names
// are told apart where letter case is not.
bool sameNameIgnoringCase(const char* one, const char* other);

inline bool isCompressedKind(TrackKind kind) {
    return kind == TrackKind::kMp3 || kind == TrackKind::kOggVorbis || kind == TrackKind::kFlac;
}
