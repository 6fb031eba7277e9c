#include "repair/wave_header.h"
#include "core/little_endian.h"

#include <cstring>

#include "core/limits.h"
#include "platform/system_calls.h"

namespace {

// A data chunk this long would end past the signed 32-bit sizes of a resize.
constexpr uint32_t kLargestDataSize = 0x7FFFFFFFu - kWaveHeaderSize;

bool sameId(const char* id, const char* expected) { return std::memcmp(id, expected, 4) == 0; }

bool hasCdAudioChunks(const WaveHeader& header) {
    return sameId(header.riffId, "RIFF") && sameId(header.waveId, "WAVE") && sameId(header.fmtId, "fmt ") &&
           header.fmtSize == 16 && sameId(header.dataId, "data");
}

// The checks after the RIFF size, in their order; the first that fails is
// told.
bool hasCdAudioFormat(const WaveHeader& header, const RunContext& run) {
    if (header.formatTag != 1) {
        run.tell(event::InvalidSoundFormat{});
    } else if (header.sampleRate != kCdSampleRate) {
        run.tell(event::InvalidSampleRate{header.sampleRate});
    } else if (header.channels != kCdChannels) {
        run.tell(event::InvalidChannelCount{header.channels});
    } else if (header.bitsPerSample != kCdBitsPerSample) {
        run.tell(event::InvalidBitsPerSample{header.bitsPerSample});
    } else if (header.byteRate != kBytesPerSecond) {
        run.tell(event::InvalidByteRate{header.byteRate});
    } else if (header.blockAlign != kCdFrameBytes) {
        run.tell(event::InvalidBlockAlign{header.blockAlign});
    } else {
        return true;
    }
    return false;
}

// A resize writes the data size, then the RIFF size, then changes the length;
// a stop after the second write leaves both fields at the target and the
// length where it was (or part way, for an extension).
bool isUnfinishedResize(const WaveHeader& header, uint64_t fileSize, uint32_t targetSize) {
    return targetSize >= kWaveHeaderSize && fileSize != targetSize && header.riffSize == targetSize - 8 &&
           header.dataSize == targetSize - kWaveHeaderSize;
}

}  // namespace

WaveHeader decodeWaveHeader(const uint8_t bytes[kWaveHeaderSize]) {
    WaveHeader header;
    std::memcpy(header.riffId, bytes, 4);
    header.riffSize = littleEndian32(bytes + 4);
    std::memcpy(header.waveId, bytes + 8, 4);
    std::memcpy(header.fmtId, bytes + 12, 4);
    header.fmtSize = littleEndian32(bytes + 16);
    header.formatTag = littleEndian16(bytes + 20);
    header.channels = littleEndian16(bytes + 22);
    header.sampleRate = littleEndian32(bytes + 24);
    header.byteRate = littleEndian32(bytes + 28);
    header.blockAlign = littleEndian16(bytes + 32);
    header.bitsPerSample = littleEndian16(bytes + 34);
    std::memcpy(header.dataId, bytes + 36, 4);
    header.dataSize = littleEndian32(bytes + 40);
    return header;
}

void canonicalWaveHeader(uint32_t dataSize, uint8_t header[kWaveHeaderSize]) {
    const uint8_t fixed[kWaveHeaderSize] = {'R', 'I', 'F', 'F', 0,   0,    0,    0, 'W', 'A', 'V', 'E', 'f', 'm',  't',
                                            ' ', 16,  0,   0,   0,   1,    0,    2, 0,   0x44, 0xAC, 0, 0, 0x10, 0xB1,
                                            2,   0,   4,   0,   16,  0,    'd', 'a', 't', 'a', 0,   0,   0,   0};
    for (uint32_t i = 0; i < kWaveHeaderSize; ++i) header[i] = fixed[i];
    storeLittleEndian32(header + kRiffSizeOffset, dataSize + kWaveHeaderSize - 8);
    storeLittleEndian32(header + kDataSizeOffset, dataSize);
}

int verifyWaveHeader(const RunContext& run, FileHandle file, uint32_t targetSize, WaveCheck* check) {
    uint64_t size = 0;
    uint8_t bytes[kWaveHeaderSize];
    uint32_t transferred = 0;
    SystemResult read = run.system.fileSize(file, &size);
    if (read) read = run.system.readFile(file, bytes, sizeof bytes, &transferred);
    if (!read || transferred != sizeof bytes) {
        run.tell(event::WaveVerificationFailed{read.code});
        *check = WaveCheck{size, 0, false, read.code};
        return kWaveUnreadable;
    }

    WaveHeader header = decodeWaveHeader(bytes);
    *check = WaveCheck{size, header.dataSize, false};
    if (!hasCdAudioChunks(header)) return kWaveOtherLayout;
    // Sizes are compared in full: a file of 4 GiB and 8 bytes does not match
    // a RIFF size of 0.
    if (isUnfinishedResize(header, size, targetSize)) {
        check->unfinishedResize = true;
    } else if (header.riffSize + uint64_t(8) != size) {
        run.tell(event::InvalidRiffSize{});
        return kWaveInvalid;
    }
    if (!hasCdAudioFormat(header, run)) return kWaveInvalid;
    if (!check->unfinishedResize && header.dataSize + uint64_t(kWaveHeaderSize) != size &&
        header.dataSize > kLargestDataSize) {
        run.tell(event::DataChunkTooLarge{header.dataSize});
        return kWaveInvalid;
    }
    return kWaveValid;
}
