/*
 * Sets the number's width by the disc's track count: k = 0 gives 01 of 12 tracks, 1 of 9.
 */
#include "disc/track_file_name.h"

#include "core/text_format.h"

std::string redumpTrackFileName(const std::string& name, uint32_t k, uint32_t trackCount) {
    if (trackCount == 1) return name + ".bin";
    char number[8];
    formatText(number, sizeof number, "%0*u", trackCount >= 10 ? 2 : 1, k + 1);
    return name + " (Track " + number + ").bin";
}
