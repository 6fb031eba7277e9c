#include "repair/wave_chunks.h"
#include "core/little_endian.h"

#include <cstring>


namespace {

constexpr uint16_t kExtensibleFormat = 0xFFFE;
// The tail that every sub-format GUID of the standard formats shares; PCM's
// own begins with 01 00 00 00.
const uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// A file with more chunks than this before its audio is not a track.
constexpr int kMostChunks = 256;

bool readAt(const SystemCalls& system, FileHandle file, uint64_t offset, void* bytes, uint32_t count) {
    uint64_t position = 0;
    uint32_t got = 0;
    return system.seekFile(file, static_cast<int64_t>(offset), SeekOrigin::kBegin, &position) && position == offset &&
           system.readFile(file, bytes, count, &got) && got == count;
}

bool readFormat(const SystemCalls& system, FileHandle file, uint64_t offset, uint32_t size, WaveLayout* layout) {
    uint8_t format[40] = {};
    if (size < 16 || !readAt(system, file, offset, format, size < sizeof format ? size : sizeof format)) return false;
    layout->formatTag = littleEndian16(format);
    layout->channels = littleEndian16(format + 2);
    layout->sampleRate = littleEndian32(format + 4);
    layout->bitsPerSample = littleEndian16(format + 14);
    if (layout->formatTag == kExtensibleFormat && size >= 40) {
        if (std::memcmp(format + 24, kPcmSubFormat, sizeof kPcmSubFormat) == 0) layout->formatTag = kPcmFormat;
    }
    return true;
}

}  // namespace

bool readWaveLayout(const SystemCalls& system, FileHandle file, WaveLayout* layout) {
    uint64_t size = 0;
    uint8_t riff[12];
    if (!system.fileSize(file, &size) || size < 12 || !readAt(system, file, 0, riff, sizeof riff) ||
        std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool haveFormat = false;
    uint64_t offset = 12;
    for (int chunk = 0; chunk < kMostChunks && offset + 8 <= size; ++chunk) {
        uint8_t header[8];
        if (!readAt(system, file, offset, header, sizeof header)) return false;
        uint32_t chunkSize = littleEndian32(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (!readFormat(system, file, offset + 8, chunkSize, layout)) return false;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0 && haveFormat) {
            // A writer that could not seek back leaves the size open
            // (0xFFFFFFFF), and a cut file holds less than it says: the
            // audio then runs to the end of the file.
            uint64_t held = size - (offset + 8);
            layout->dataOffset = offset + 8;
            layout->dataSize = chunkSize > held ? held : chunkSize;
            return true;
        }
        offset += 8 + uint64_t(chunkSize) + (chunkSize & 1);  // chunks are padded to an even length
    }
    return false;
}

bool isCdAudioLayout(const WaveLayout& layout) {
    return isCdAudio(layout.formatTag == kPcmFormat, layout.sampleRate, layout.channels, layout.bitsPerSample);
}

bool layoutIsCdAudio(const WaveLayout& layout, const RunContext& run) {
    if (isCdAudioLayout(layout)) return true;
    if (layout.formatTag != kPcmFormat) {
        run.tell(event::WaveAudioNotPcm{layout.formatTag});
    } else if (layout.sampleRate != kCdSampleRate) {
        run.tell(event::WaveAudioRate{layout.sampleRate});
    } else if (layout.channels != kCdChannels) {
        run.tell(event::WaveAudioChannels{layout.channels});
    } else {
        run.tell(event::WaveAudioBits{layout.bitsPerSample});
    }
    return false;
}
