#pragma once
#include <cstdint>

#include "core/run_context.h"

// A sparse file's holes hold only zeros, which the disk does not keep: they
// need not be read (as a copy does not read them).

// The next run of bytes the file holds at or after from, before limit:
// [*start, *end), the file's position left at *start; *start is limit where
// it holds none before it. A system that keeps no holes holds every byte.
Attempt nextDataRun(const SystemCalls& system, FileHandle file, uint64_t from, uint64_t limit, uint64_t* start,
                    uint64_t* end);

// count bytes of file from offset into data, read where the file holds
// them and zeros where it has a hole. Done only when every byte was there:
// a file that ends before offset + count is a short read (done false,
// errorCode 0).
Attempt readSkippingHoles(const SystemCalls& system, FileHandle file, uint64_t offset, uint8_t* data, uint32_t count);
