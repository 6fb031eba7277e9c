#include "export/disc_audio.h"

#include <algorithm>
#include <cstring>

#include "core/sparse_read.h"
#include "disc/disc_layout.h"
#include "repair/wave_header.h"

DiscAudio::DiscAudio(const SystemCalls& system, const SetListing& set, int row) : system_(system) {
    for (uint32_t k = 0; k < set.count; ++k) {
        const TrackSpec& track = titleTable[row].tracks[k];
        if (track.isAudio == 0) continue;
        uint32_t audioBytes = trackSectors(track) * kRawSectorSize;
        // Widened before the multiplication, so the product is formed in 64 bits and compares
        // directly with negative positions.
        int64_t begin = int64_t(trackStart(row, k)) * kRawSectorSize;
        pieces_.push_back(Piece{begin, begin + audioBytes, set.pathOf(k), k + 1, audioBytes, kNoFile});
    }
}

DiscAudio::~DiscAudio() {
    for (Piece& piece : pieces_) {
        if (piece.file != kNoFile) system_.closeFile(piece.file);
    }
}

bool DiscAudio::fail(const Piece& piece, DiscAudioFault why, uint32_t code) {
    fault = why;
    failedTrack = piece.track;
    errorCode = code;
    return false;
}

ReadFailure DiscAudio::failure() const {
    if (fault == DiscAudioFault::kNone) return ReadFailure::kNone;
    if (fault == DiscAudioFault::kHeaderChanged) return ReadFailure::kHeaderChanged;
    return readFailureOf(Attempt{false, errorCode});
}

bool DiscAudio::open(Piece& piece) {
    SystemResult opened = system_.openForReading(piece.path.c_str(), &piece.file);
    if (!opened) return fail(piece, DiscAudioFault::kCannotOpen, opened.code);
    uint8_t header[kWaveHeaderSize], expected[kWaveHeaderSize];
    canonicalWaveHeader(piece.audioBytes, expected);
    uint32_t got = 0;
    uint64_t size = 0;
    Attempt read = Attempt::moved(system_.readFile(piece.file, header, kWaveHeaderSize, &got), &got, kWaveHeaderSize);
    if (read) read = Attempt::of(system_.fileSize(piece.file, &size));
    if (!read) return fail(piece, DiscAudioFault::kCannotRead, read.errorCode);
    // The size must match as well, so a file cut short or with chunks after its samples is refused
    // even when its header agrees.
    if (std::memcmp(header, expected, kWaveHeaderSize) != 0 || size != piece.audioBytes + uint64_t(kWaveHeaderSize)) {
        return fail(piece, DiscAudioFault::kHeaderChanged, 0);
    }
    return true;
}

bool DiscAudio::read(int64_t position, uint32_t count, uint8_t* out) {
    std::memset(out, 0, count);
    for (Piece& piece : pieces_) {
        int64_t from = std::max(position, piece.begin), to = std::min(position + int64_t(count), piece.end);
        if (from >= to) continue;
        if (piece.file == kNoFile && !open(piece)) return false;
        Attempt read = readSkippingHoles(system_, piece.file, kWaveHeaderSize + uint64_t(from - piece.begin),
                                         out + (from - position), uint32_t(to - from));
        if (!read) return fail(piece, DiscAudioFault::kCannotRead, read.errorCode);
    }
    return true;
}
