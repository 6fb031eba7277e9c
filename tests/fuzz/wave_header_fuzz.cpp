// Feeds arbitrary bytes, as an audio track's WAV file, to the audio track
// repair, with a table size and a limit taken from the input, and holds it to
// its promises: after success the file has the table size and the canonical
// header, both size fields say so, and for a file that had the canonical
// layout the audio it held (up to where its data chunk ends) is kept and
// everything after it is zero; after a refusal the file is unchanged; the
// header check itself never changes a file; something is always told.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "repair/audio_track_repair.h"
#include "repair/wave_header.h"
#include "core/run_context.h"
#include "core/event_record.h"

namespace {

const char kName[] = "fuzz.wav";
// Bytes 8 to 39 of the canonical header of CD audio.
const char kCanonicalFormat[] = "WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xAC\0\0\x10\xB1\x02\0\x04\0\x10\0data";

uint32_t little32(const uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
}

std::string fileBytes() {
    std::string bytes;
    if (FILE* in = std::fopen(kName, "rb")) {
        char buffer[65536];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, got);
        std::fclose(in);
    }
    return bytes;
}

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "wave_header_fuzz: %s\n", what);
    std::abort();
}

void writeInput(const uint8_t* data, size_t size) {
    FILE* out = std::fopen(kName, "wb");
    std::fwrite(data, 1, size, out);
    std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/trackmend-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
    return 0;
}

// The first eight bytes choose the track's table size (near the file's) and
// the limit; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
    if (inputSize < 8) return 0;
    const uint8_t* data = input + 8;
    size_t size = inputSize - 8;
    int32_t offset = static_cast<int32_t>(little32(input)) % 65536;
    uint32_t target = static_cast<uint32_t>(std::max<int64_t>(44, int64_t(size) + offset));
    uint32_t limit = little32(input + 4) % 100000;
    std::string before(reinterpret_cast<const char*>(data), size);

    writeInput(data, size);
    EventRecord checkEvents;
    WaveCheck check{};
    FileHandle file = kNoFile;
    require(bool(kNativeSystemCalls.openForUpdating(kName, &file)), "the input cannot be opened");
    int verified = verifyWaveHeader(RunContext{kNativeSystemCalls, checkEvents}, file, target, &check);
    kNativeSystemCalls.closeFile(file);
    require(verified >= -2 && verified <= 1, "result outside 1, 0, -1, -2");
    require(fileBytes() == before, "the header check changed the file");
    require(verified == 1 || verified == kWaveOtherLayout || !checkEvents.events().empty(), "a failed check told nothing");

    EventRecord repairEvents;
    bool done = repairAudioTrack(RunContext{kNativeSystemCalls, repairEvents}, "./", kName, target, limit).done;
    std::string after = fileBytes();
    require(!repairEvents.events().empty(), "nothing told");
    if (!done) {
        require(after == before, "a refused file was changed");
        return 0;
    }
    require(after.size() == target, "the file does not have the table size");
    const uint8_t* header = reinterpret_cast<const uint8_t*>(after.data());
    require(little32(header + 40) + 44 == target, "the data size does not describe the file");
    require(little32(header + 4) + 8 == target, "the RIFF size does not describe the file");
    // A file in another chunk layout was written again; its audio came from
    // wherever its data chunk was, which only the layout knows.
    if (verified == kWaveOtherLayout) {
        require(std::memcmp(after.data() + 8, kCanonicalFormat, 32) == 0, "the rewritten header is not canonical");
        return 0;
    }
    require(std::memcmp(after.data() + 8, before.data() + 8, 32) == 0, "header bytes besides the sizes changed");
    uint64_t kept = std::min<uint64_t>({size, target, check.unfinishedResize ? target : check.dataSize + 44ull});
    require(std::memcmp(after.data() + 44, before.data() + 44, kept - 44) == 0, "audio bytes changed");
    require(after.find_first_not_of('\0', kept) == std::string::npos, "bytes after the audio are not zeros");
    return 0;
}
