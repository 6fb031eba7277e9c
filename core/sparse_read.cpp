#include "core/sparse_read.h"

#include <algorithm>
#include <cstring>

Attempt nextDataRun(const SystemCalls& system, FileHandle file, uint64_t from, uint64_t limit, uint64_t* start,
                    uint64_t* end) {
    uint64_t dataAt = 0, holeAt = 0, position = 0;
    Attempt sought = Attempt::of(system.seekFile(file, int64_t(from), SeekOrigin::kNextData, &dataAt));
    if (!sought) return sought;
    *start = std::min(std::max(dataAt, from), limit);
    *end = limit;
    // No data before the limit: no hole to seek (at the file's end there is none).
    if (*start == limit) return sought;
    sought = Attempt::of(system.seekFile(file, int64_t(*start), SeekOrigin::kNextHole, &holeAt));
    if (sought) sought = Attempt::of(system.seekFile(file, int64_t(*start), SeekOrigin::kBegin, &position));
    if (!sought) return sought;
    if (position != *start) return Attempt{false, 0};
    // A hole the system says begins where the data does is read as data.
    if (holeAt > *start) *end = std::min(holeAt, limit);
    return sought;
}

Attempt readSkippingHoles(const SystemCalls& system, FileHandle file, uint64_t offset, uint8_t* data, uint32_t count) {
    const uint64_t end = offset + count;
    uint64_t size = 0;
    Attempt looked = Attempt::of(system.fileSize(file, &size));
    if (!looked) return looked;
    if (size < end) return Attempt{false, 0};
    for (uint64_t at = offset; at < end;) {
        uint64_t start = 0, stop = 0;
        Attempt sought = nextDataRun(system, file, at, end, &start, &stop);
        if (!sought) return sought;
        std::memset(data + (at - offset), 0, size_t(start - at));
        if (start == end) break;
        uint32_t wanted = uint32_t(stop - start), got = 0;
        Attempt read = Attempt::moved(system.readFile(file, data + (start - offset), wanted, &got), &got, wanted);
        if (!read) return read;
        at = stop;
    }
    return Attempt{};
}
