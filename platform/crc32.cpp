/*
 * Continues a running CRC-32 by handing the bytes to libdeflate.
 */
#include "platform/crc32.h"

#include <libdeflate.h>

uint32_t crc32Continued(uint32_t crc, const void* bytes, size_t count) {
    return libdeflate_crc32(crc, bytes, count);
}
