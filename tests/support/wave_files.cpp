/*
 * Builds WAV files by writing the header fields byte by byte, whatever the machine's own byte
 * order, and holds files open to provoke sharing errors.
 */
#include "support/wave_files.h"

#include "support/temporary_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// Lowest byte first: 44100, or 0xAC44, becomes 44 AC 00 00.
void put32(std::string& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
}

void put16(std::string& bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

}  // namespace

std::string waveHeaderBytes(const WaveFields& f, uint32_t riffSize, uint32_t dataSize) {
    std::string bytes = f.riffId;
    put32(bytes, riffSize);
    bytes += f.waveId + f.fmtId;
    put32(bytes, f.fmtSize);
    put16(bytes, f.formatTag);
    put16(bytes, f.channels);
    put32(bytes, f.sampleRate);
    put32(bytes, f.byteRate);
    put16(bytes, f.blockAlign);
    put16(bytes, f.bitsPerSample);
    bytes += f.dataId;
    put32(bytes, dataSize);
    return bytes;
}

// The RIFF size leaves out the first 8 bytes, the data size the whole 44-byte header: a file of
// 7,077,212 bytes gets 7,077,204 and 7,077,168. fileSize must be at least 44.
void writeWaveFile(const std::string& path, uint64_t fileSize) {
    writeSizedFile(path, fileSize,
                   waveHeaderBytes(WaveFields{}, static_cast<uint32_t>(fileSize - 8), static_cast<uint32_t>(fileSize - 44)));
}

uint32_t littleEndian32At(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    // The unsigned cast keeps bytes from 0x80 up from being sign-extended; at() throws when fewer
    // than four bytes follow offset.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return value;
}

#ifdef _WIN32
// Share mode 0 makes other opens fail until the handle is closed.
HeldOpenFile::HeldOpenFile(const std::string& path)
    : handle_(reinterpret_cast<intptr_t>(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr))) {}
HeldOpenFile::~HeldOpenFile() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }
uint32_t heldOpenCode() { return ERROR_SHARING_VIOLATION; }
#else
HeldOpenFile::HeldOpenFile(const std::string& path) : handle_(open(path.c_str(), O_RDONLY)) {
    // The lock is advisory: only code that asks for a flock itself notices it. Closing the
    // descriptor releases it.
    flock(static_cast<int>(handle_), LOCK_EX);
}
HeldOpenFile::~HeldOpenFile() { close(static_cast<int>(handle_)); }
uint32_t heldOpenCode() { return EWOULDBLOCK; }
#endif
