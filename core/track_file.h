#pragma once
#include <cstdint>

#include "core/events.h"
#include "core/limits.h"

// How a track file's length was found.
enum class TrackLength : uint8_t {
    kOfFile,  // an ISO or WAV file: its own bytes
    // A compressed file decoded whole: the bytes of the WAV file it makes.
    kDecoded,
    // A compressed file whose own count of its samples was taken without a
    // decode (an MP3's LAME/Xing tag, every frame's header found): a work
    // that decodes it whole confirms the count, or finds the file's fault.
    kCounted,
    // A compressed file that does not decode: size is its own bytes, never
    // a length it would have, and fault says why.
    kUndecodable,
};

// What a WAV file's header says of the bytes behind it. A file at its
// track's size is not yet the track: only the canonical layout puts exactly
// the track's audio after byte 44, where every reader of the set takes it.
enum class WaveForm : uint8_t {
    kNotLooked,    // no WAV file, or one the set's opening has not looked at
    kCanonical,    // the 44-byte header of CD audio, its data chunk ending the file
    kOtherLayout,  // CD audio, but other chunks around the data (a rewrite fixes it)
    kNotCdAudio,   // another rate, width or channel count, or no WAV file at all
    kUnreadable,   // the file could not be opened or read
    kHeld,         // another program holds the file, so it could not be looked at now
};

// One found track file: its bare name as stored, its length, and what the
// set's opening found it holds. The whole 64-bit size is kept: a file of
// 4 GiB and a few bytes is not a few bytes.
struct TrackFile {
    char name[kMaxPath];
    uint64_t size;  // the track's bytes: the file's own, or the WAV file's a compressed one decodes to
    uint64_t fileSize;  // the bytes the file itself holds, compressed or not
    TrackLength length;
    WaveForm wave;
    // kCanonical, kOtherLayout: where its audio starts, and the bytes of it
    // the data chunk holds.
    uint64_t audioOffset, audioBytes;
    uint32_t errorCode;   // kUnreadable, kHeld: the system's code
    DecodeFault fault;    // kUndecodable: why
};
