#pragma once
#include <cstdint>

#include "core/run_context.h"

// count bytes of file from offset into data, read where the file holds
// them and zeros where it has a hole: a sparse file's holes hold only
// zeros, which the disk does not keep, and need not be read (as a copy
// does not read them). Done only when every byte was there: a file that
// ends before offset + count is a short read (done false, errorCode 0).
Attempt readSkippingHoles(const SystemCalls& system, FileHandle file, uint64_t offset, uint8_t* data, uint32_t count);
