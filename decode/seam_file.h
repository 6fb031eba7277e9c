#pragma once
#include <cstdint>
#include <vector>

#include "core/events.h"
#include "platform/system_calls.h"

// A compressed track as its decoder library reads it: through the run's
// system calls, never a path the library opens itself, a large buffer at a
// time (the libraries ask for a frame or a page at a time, hundreds of
// thousands of reads for an hour of audio).
class SeamFile {
public:
    // Null when the file cannot be opened, result then saying why
    // (openFault: in a decoder's words).
    static SeamFile* open(const SystemCalls& system, const char* path, SystemResult* result);
    static DecodeFaultKind openFault(SystemResult result);
    ~SeamFile();
    SeamFile(const SeamFile&) = delete;
    SeamFile& operator=(const SeamFile&) = delete;

    // Up to count bytes from where the reader stands; fewer at the end, and
    // 0 with failed set when the system fails.
    size_t read(void* out, size_t count, bool* failed);
    // whence as fseek's: SEEK_SET, SEEK_CUR or SEEK_END.
    bool seek(int64_t offset, int whence);
    uint64_t tell() const { return position_; }
    bool size(uint64_t* bytes);

private:
    SeamFile(const SystemCalls& system, FileHandle file);

    const SystemCalls& system_;
    FileHandle file_;
    std::vector<uint8_t> buffer_;
    uint64_t bufferAt_ = 0;  // the file's offset of buffer_[0]
    size_t filled_ = 0;
    uint64_t position_ = 0;  // where the reader reads next
};
