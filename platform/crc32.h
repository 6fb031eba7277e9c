#pragma once
#include <cstddef>
#include <cstdint>

// The CRC-32 zlib, redump and the ZIP format share, continued from crc (0 to
// begin) over count more bytes. libdeflate's: it folds the bytes with the
// processor's carry-less multiply where there is one, well over twice zlib's
// speed, and an export sums every byte it writes.
uint32_t crc32Continued(uint32_t crc, const void* bytes, size_t count);
