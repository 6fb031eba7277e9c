#include "decode/seam_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/errors.h"

namespace {

constexpr size_t kReadBuffer = 64 * 1024;

}  // namespace

SeamFile* SeamFile::open(const SystemCalls& system, const char* path, SystemResult* result) {
    FileHandle file = kNoFile;
    *result = system.openForReading(path, &file);
    return *result ? new SeamFile(system, file) : nullptr;
}

// A file another program holds is no fault of the file: it decodes once that
// program lets it go.
DecodeFaultKind SeamFile::openFault(SystemResult result) {
    return heldByAnotherProgram(result.code) ? DecodeFaultKind::kHeld : DecodeFaultKind::kCannotOpen;
}

SeamFile::SeamFile(const SystemCalls& system, FileHandle file)
    : system_(system), file_(file), buffer_(kReadBuffer) {}

SeamFile::~SeamFile() { system_.closeFile(file_); }

size_t SeamFile::read(void* out, size_t count, bool* failed) {
    uint8_t* to = static_cast<uint8_t*>(out);
    size_t given = 0;
    *failed = false;
    while (given < count) {
        if (position_ >= bufferAt_ && position_ < bufferAt_ + filled_) {
            size_t at = size_t(position_ - bufferAt_), take = std::min(filled_ - at, count - given);
            std::copy(buffer_.begin() + at, buffer_.begin() + at + take, to + given);
            given += take;
            position_ += take;
            continue;
        }
        uint64_t now = 0;
        uint32_t got = 0;
        // When bytes were already copied, they are returned without failed set; the next call
        // starts at the place that failed and tries it again.
        if (!system_.seekFile(file_, int64_t(position_), SeekOrigin::kBegin, &now) ||
            !system_.readFile(file_, buffer_.data(), uint32_t(buffer_.size()), &got)) {
            *failed = given == 0;
            return given;
        }
        bufferAt_ = position_;
        filled_ = got;
        if (got == 0) break;
    }
    return given;
}

bool SeamFile::seek(int64_t offset, int whence) {
    uint64_t end = 0;
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(position_) : -1;
    if (whence == SEEK_END) {
        if (!system_.fileSize(file_, &end)) return false;
        base = int64_t(end);
    }
    // An unknown whence leaves base at -1 and is refused here. A target past the end is accepted.
    if (base < 0 || base + offset < 0) return false;
    position_ = uint64_t(base + offset);
    return true;
}

bool SeamFile::size(uint64_t* bytes) { return bool(system_.fileSize(file_, bytes)); }
