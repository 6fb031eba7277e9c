#pragma once
#include <string>
#include <cstdint>
#include <utility>
#include <vector>

// A title's set with its audio tracks compressed, as the decoding
// benchmarks take it: made once into a source folder, then restored into the
// folder each run works on.
class EncodedSet {
public:
    // Each audio track of row as a file of extension, its slot's length of a
    // tone over noise (so that the encoder has work to do), encoded by ffmpeg
    // with codec (its -c:a and options); the data tracks are remembered.
    EncodedSet(int row, const std::string& source, const std::string& extension, const std::string& codec);

    // folder made anew: the compressed tracks copied in, the data tracks at
    // their sizes.
    void restoreInto(const std::string& folder) const;

    const std::vector<std::string>& compressed() const { return compressed_; }  // file names, in track order
    double seconds() const { return seconds_; }

private:
    std::string source_, extension_;
    std::vector<std::string> compressed_;
    std::vector<std::pair<std::string, uint32_t>> data_;  // name, size
    double seconds_ = 0;
};
