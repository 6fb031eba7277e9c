#pragma once
#include <cstdint>
#include <string>

// The fields of a 44-byte WAV header, CD audio unless a test changes one.
struct WaveFields {
    std::string riffId = "RIFF";
    std::string waveId = "WAVE";
    std::string fmtId = "fmt ";
    uint32_t fmtSize = 16;
    uint16_t formatTag = 1;
    uint16_t channels = 2;
    uint32_t sampleRate = 44100;
    uint32_t byteRate = 176400;
    uint16_t blockAlign = 4;
    uint16_t bitsPerSample = 16;
    std::string dataId = "data";
};

std::string waveHeaderBytes(const WaveFields& fields, uint32_t riffSize, uint32_t dataSize);
// A CD audio WAV file of fileSize bytes whose header agrees with its length;
// the audio is silence, stored sparsely where the system can.
void writeWaveFile(const std::string& path, uint64_t fileSize);
uint32_t littleEndian32At(const std::string& bytes, size_t offset);

// Keeps a file open without sharing (an exclusive lock on POSIX) while alive,
// as another program would.
class HeldOpenFile {
public:
    explicit HeldOpenFile(const std::string& path);
    ~HeldOpenFile();
    HeldOpenFile(const HeldOpenFile&) = delete;
    HeldOpenFile& operator=(const HeldOpenFile&) = delete;

private:
    intptr_t handle_;
};

// The error code an open of a file held that way fails with.
uint32_t heldOpenCode();
