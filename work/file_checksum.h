#pragma once
#include <cstdint>
#include <string>

#include "core/run_context.h"

// The CRC-32 (zlib's, as redump's DATs give them) of a whole file, read
// through the system calls.
Attempt crc32OfFile(const SystemCalls& system, const std::string& path, uint32_t* crc);
