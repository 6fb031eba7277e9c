/*
 * Encodes a title's audio tracks once, the slow part, so that each run can start from a plain file
 * copy. The constructor fills the source folder and notes the data tracks; restoreInto rebuilds a
 * working folder from both, as often as needed.
 */
#include "bench/encoded_set.h"

#include <cstdio>
#include <cstdlib>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

EncodedSet::EncodedSet(int row, const std::string& source, const std::string& extension, const std::string& codec)
    : source_(source), extension_(extension) {
    std::system(("mkdir -p '" + source + "'").c_str());
    for (uint32_t k = 0; k < summarizeTitle(row).trackCount; ++k) {
        const TrackSpec& track = titleTable[row].tracks[k];
        char name[32];
        std::snprintf(name, sizeof name, "Track-%02u.%s", k + 1, track.isAudio ? extension.c_str() : "iso");
        if (!track.isAudio) {
            // Nothing is written for a data track here: its name and size are enough for
            // restoreInto.
            data_.emplace_back(name, track.byteSize);
            continue;
        }
        // Exactly the slot's samples: a decoded track needs no padding.
        uint32_t samples = (track.byteSize - 44) / 4;
        // One second more than the whole seconds, so that atrim alone sets the length: 441,000
        // samples ask for 11 seconds and are cut at 10.
        std::string seconds = std::to_string(samples / 44100 + 1);
        seconds_ += samples / 44100.0;
        std::string encode = "ffmpeg -nostdin -loglevel error -f lavfi -i "
                             "'sine=frequency=440:sample_rate=44100:duration=" + seconds +
                             "' -f lavfi -i 'anoisesrc=a=0.05:r=44100:duration=" + seconds +
                             "' -filter_complex 'amix=inputs=2,atrim=end_sample=" + std::to_string(samples) +
                             "' -ac 2 -ar 44100 -c:a " + codec + " '" + source + "/" + name + "'";
        std::system(encode.c_str());
        compressed_.push_back(name);
    }
}

void EncodedSet::restoreInto(const std::string& folder) const {
    std::string copy = "rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cp '" + source_ + "'/*." + extension_ +
                       " '" + folder + "'";
    std::system(copy.c_str());
    // truncate creates each missing file as a hole, which reads as zeros and costs almost no
    // writing.
    for (const auto& [name, size] : data_) {
        std::system(("truncate -s " + std::to_string(size) + " '" + folder + "/" + name + "'").c_str());
    }
}
