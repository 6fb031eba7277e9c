#pragma once
#include <cstdint>

#include "core/run_context.h"
#include "disc/cd_audio.h"

constexpr uint32_t kRiffSizeOffset = 4;
constexpr uint32_t kDataSizeOffset = 40;

// The canonical 44-byte header of CD audio; all numbers little-endian.
struct WaveHeader {
    char riffId[4];
    uint32_t riffSize;
    char waveId[4];
    char fmtId[4];
    uint32_t fmtSize;
    uint16_t formatTag;
    uint16_t channels;
    uint32_t sampleRate;
    uint32_t byteRate;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    char dataId[4];
    uint32_t dataSize;
};

// Reads the fields from the file's first 44 bytes, whatever this machine's
// byte order.
WaveHeader decodeWaveHeader(const uint8_t bytes[kWaveHeaderSize]);
// The canonical header of CD audio for dataSize bytes of audio.
void canonicalWaveHeader(uint32_t dataSize, uint8_t header[kWaveHeaderSize]);

// What the header check learnt of a file whose header is that of CD audio.
struct WaveCheck {
    uint64_t fileSize;
    uint32_t dataSize;
    // The size fields already describe targetSize while the length does not:
    // a resize of this program's own was stopped before it had changed the
    // length. Finishing it is all that is left to do.
    bool unfinishedResize;
    uint32_t errorCode = 0;  // kWaveUnreadable: the system's code of the read that failed
};

constexpr int kWaveValid = 1;
constexpr int kWaveUnreadable = 0;
constexpr int kWaveInvalid = -1;
constexpr int kWaveOtherLayout = -2;  // not the canonical 44-byte layout; nothing reported yet

// Checks the header of a WAV track file, opened by the caller and still at
// its start, against the one format of CD audio, telling the first check
// that fails. Changes nothing: a data chunk that does not end at the end of
// the file shows as dataSize + 44 != fileSize, and the caller decides whether
// and how the length is fixed. kWaveValid, kWaveInvalid (not a WAV file of
// that format), kWaveUnreadable (the header could not be read), or
// kWaveOtherLayout (the chunks are not those of the canonical header: the
// caller looks further, and tells). Every other failure has been told.
int verifyWaveHeader(const RunContext& run, FileHandle file, uint32_t targetSize, WaveCheck* check);
