/*
 * Builds a track file in two steps: a shell command creates it at its full size, then the WAV
 * header is laid over the first bytes of an audio track, leaving the length unchanged.
 */
#include "bench/random_tracks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "repair/wave_header.h"

namespace {

void writeWaveHeader(const std::string& path, const TrackSpec& track) {
    if (!track.isAudio) return;
    // Without O_CREAT the file must already exist, so the shell command has to run first.
    int fd = open(path.c_str(), O_WRONLY);
    uint8_t header[kWaveHeaderSize];
    canonicalWaveHeader(track.byteSize - kWaveHeaderSize, header);
    if (pwrite(fd, header, sizeof header, 0) != sizeof header) std::perror("pwrite");
    close(fd);
}

}  // namespace

void writeRandomTrack(const std::string& path, const TrackSpec& track) {
    std::system(("head -c " + std::to_string(track.byteSize) + " /dev/urandom > '" + path + "'").c_str());
    writeWaveHeader(path, track);
}

void writeSparseTrack(const std::string& path, const TrackSpec& track) {
    std::system(("truncate -s " + std::to_string(track.byteSize) + " '" + path + "'").c_str());
    writeWaveHeader(path, track);
}
