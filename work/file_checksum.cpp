/*
 * Reads a file in blocks of 1 MiB with one running CRC-32 carried through them, and closes it
 * after a failed read too.
 */
#include "work/file_checksum.h"

#include <vector>

#include "platform/crc32.h"

namespace {

constexpr uint32_t kBlockBytes = 1 << 20;

}  // namespace

Attempt crc32OfFile(const SystemCalls& system, const std::string& path, uint32_t* crc) {
    FileHandle file = kNoFile;
    Attempt done = Attempt::of(system.openForReading(path.c_str(), &file));
    uint32_t sum = 0;
    std::vector<unsigned char> block(kBlockBytes);
    // A short block ends the file: exactly 2 MiB takes three reads, the last of 0 bytes.
    for (uint32_t got = kBlockBytes; done && got == kBlockBytes;) {
        done = Attempt::of(system.readFile(file, block.data(), kBlockBytes, &got));
        if (done) sum = crc32Continued(sum, block.data(), got);
    }
    if (file != kNoFile) system.closeFile(file);
    *crc = sum;
    return done;
}
