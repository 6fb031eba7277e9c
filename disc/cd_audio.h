#pragma once
#include <cstdint>

// The audio of a compact disc (IEC 60908): 44,100 frames a second, each two
// channels of a 16-bit sample; 588 frames to a sector of 2352 bytes.
constexpr uint32_t kCdSampleRate = 44100;
constexpr uint32_t kCdChannels = 2;
constexpr uint32_t kCdBitsPerSample = 16;
constexpr uint32_t kCdFrameBytes = kCdChannels * kCdBitsPerSample / 8;
constexpr uint32_t kBytesPerSecond = kCdSampleRate * kCdFrameBytes;

// A track of CD audio as a set holds it: a WAV file with the canonical
// 44-byte header, then exactly the track's samples.
constexpr int32_t kWaveHeaderSize = 44;

// The one check every reader of audio makes: whether a stream is CD audio.
// formatIsPcm: its samples are plain signed integers.
inline bool isCdAudio(bool formatIsPcm, uint32_t rate, uint32_t channels, uint32_t bits) {
    return formatIsPcm && rate == kCdSampleRate && channels == kCdChannels && bits == kCdBitsPerSample;
}
