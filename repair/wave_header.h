#pragma once
#include <cstdint>

constexpr int32_t kWaveHeaderSize = 44;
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
void storeLittleEndian32(uint8_t* bytes, uint32_t value);

// Checks the header of a WAV track file against the one format of CD audio and
// brings the file's length to the end of its data chunk. 1: valid; -1: not a
// WAV file of that format, or the length could not be fixed; 0: the header
// could not be read. Every outcome has been reported.
int verifyWaveHeader(const char* name);
