#include "core/sparse_read.h"

#include <algorithm>
#include <cstring>

Attempt readSkippingHoles(const SystemCalls& system, FileHandle file, uint64_t offset, uint8_t* data, uint32_t count) {
    const uint64_t end = offset + count;
    uint64_t size = 0;
    Attempt looked = Attempt::of(system.fileSize(file, &size));
    if (!looked) return looked;
    if (size < end) return Attempt{false, 0};
    for (uint64_t at = offset; at < end;) {
        uint64_t dataAt = 0, holeAt = 0, position = 0;
        Attempt sought = Attempt::of(system.seekFile(file, int64_t(at), SeekOrigin::kNextData, &dataAt));
        if (!sought) return sought;
        uint64_t zeros = std::min(std::max(dataAt, at), end);
        std::memset(data + (at - offset), 0, size_t(zeros - at));
        at = zeros;
        if (at == end) break;
        sought = Attempt::of(system.seekFile(file, int64_t(at), SeekOrigin::kNextHole, &holeAt));
        if (sought) sought = Attempt::of(system.seekFile(file, int64_t(at), SeekOrigin::kBegin, &position));
        if (!sought) return sought;
        // A hole the system says begins where the data does is read as data.
        uint32_t wanted = uint32_t((holeAt > at ? std::min(holeAt, end) : end) - at), got = 0;
        Attempt read = Attempt::moved(system.readFile(file, data + (at - offset), wanted, &got), &got, wanted);
        if (!read) return read;
        at += wanted;
    }
    return Attempt{};
}
