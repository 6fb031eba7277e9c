#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/read_failure.h"
#include "core/run_context.h"
#include "scan/set_listing.h"

// Why the set's audio could not be read.
enum class DiscAudioFault {
    kNone,
    kCannotOpen,      // errorCode says why
    kCannotRead,      // errorCode says why
    kHeaderChanged,   // its header is no longer that of its track: it changed since it was checked
};

// The set's audio as it lies on the disc, a byte a position: each WAV file's
// audio from its track's INDEX 01 on, silence everywhere else (gaps, data
// tracks, before the disc and after it). A WAV file is read only from behind
// the canonical 44-byte header of exactly its track's samples: any other
// header puts other bytes where the samples go. Each file is opened on first
// need and closed with the reader.
class DiscAudio {
public:
    DiscAudio(const SystemCalls& system, const SetListing& set, int row);
    ~DiscAudio();
    DiscAudio(const DiscAudio&) = delete;
    DiscAudio& operator=(const DiscAudio&) = delete;

    // count bytes from position (in bytes from address 0; negative before the
    // disc); false when a file fails, fault and failedTrack then say which.
    bool read(int64_t position, uint32_t count, uint8_t* out);

    DiscAudioFault fault = DiscAudioFault::kNone;
    uint32_t failedTrack = 0;  // from 1
    uint32_t errorCode = 0;
    // The fault as what it says of the file.
    ReadFailure failure() const;

private:
    struct Piece {
        int64_t begin, end;  // of its audio on the disc, in bytes
        std::string path;
        uint32_t track;  // from 1
        uint32_t audioBytes;
        FileHandle file;
    };
    bool open(Piece& piece);
    bool fail(const Piece& piece, DiscAudioFault why, uint32_t code);

    const SystemCalls& system_;
    std::vector<Piece> pieces_;
};
