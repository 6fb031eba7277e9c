#include "repair/data_track_check.h"

#include <cstring>

#include "platform/system_calls.h"
#include "report/grouped_number.h"
#include "report/report_log.h"

namespace {

constexpr uint32_t kReadBlockSize = 64 * 1024;

bool startsLikeWave(const uint8_t* bytes, uint32_t count) {
    return count >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

// Counts the bytes from offset to the end of the file that are not zero.
bool countNonZero(FileHandle file, uint64_t offset, uint64_t* nonZero) {
    uint64_t position = 0;
    if (!systemCalls->seekFile(file, static_cast<int64_t>(offset), SeekOrigin::kBegin, &position) ||
        position != offset) {
        return false;
    }
    static uint8_t block[kReadBlockSize];
    *nonZero = 0;
    for (;;) {
        uint32_t got = 0;
        if (!systemCalls->readFile(file, block, sizeof block, &got)) return false;
        if (got == 0) return true;
        for (uint32_t i = 0; i < got; ++i) *nonZero += block[i] != 0;
    }
}

}  // namespace

bool dataTrackMayChange(FileHandle file, uint32_t targetSize, bool allowDataLoss) {
    uint64_t size = 0;
    uint8_t start[12];
    uint32_t got = 0;
    uint64_t nonZero = 0;
    bool read = systemCalls->fileSize(file, &size) && systemCalls->readFile(file, start, sizeof start, &got) &&
                (size <= targetSize || countNonZero(file, targetSize, &nonZero));
    if (!read) {
        reportError("Error:\tCannot read the data track to check it : ");
        return false;
    }
    if (startsLikeWave(start, got)) {
        appendReport("Error:\tThis is a WAV file in the place of a data track; it was left unchanged. The files may "
                     "not be\r\n\tin track order, or the set may belong to another title.\r\n");
        return false;
    }
    if (nonZero == 0 || allowDataLoss) return true;
    char target[kGroupedNumberSize], cut[kGroupedNumberSize], data[kGroupedNumberSize];
    formatGrouped(targetSize, target);
    formatGrouped(size - targetSize, cut);
    formatGrouped(nonZero, data);
    appendReport("Error:\tCutting this data track to %s bytes would throw away %s bytes, %s of them\r\n\tnot zero. "
                 "The set may belong to another title or edition; the file was left unchanged.\r\n",
                 target, cut, data);
    return false;
}
