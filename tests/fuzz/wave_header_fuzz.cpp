// Feeds arbitrary bytes, as a WAV track file, to the header check and holds it
// to what the check promises: a result of 1, 0 or -1; after 1 the file ends
// exactly where its data chunk ends and both size fields say so; after a
// failed check the file is unchanged.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "repair/wave_header.h"
#include "support/fake_window.h"

namespace {

const char kName[] = "fuzz.wav";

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/trackmend-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
    resetFakeWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A claimed data chunk of a few MiB up to 2 GiB would make the check pad
    // the file that far: correct, but no use to a fuzzer. Larger claims,
    // which must be refused, stay in.
    if (size >= 44 && little32(data + 40) > (1u << 20) && little32(data + 40) <= 0x7FFFFFFFu - 44) return 0;
    FILE* out = std::fopen(kName, "wb");
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    fakeWindow.pane.clear();

    int result = verifyWaveHeader(kName);
    std::string after = fileBytes();
    require(result == 1 || result == 0 || result == -1, "result outside 1, 0, -1");
    require(!fakeWindow.pane.empty(), "nothing reported");
    if (result == 1) {
        require(after.size() >= 44, "a valid file shorter than its header");
        const uint8_t* header = reinterpret_cast<const uint8_t*>(after.data());
        require(little32(header + 40) + 44 == after.size(), "length differs from the data chunk");
        require(little32(header + 4) + 8 == after.size(), "RIFF size differs from the length");
        size_t kept = std::min(size, after.size());
        require(std::memcmp(after.data() + 44, data + 44, kept - 44) == 0, "audio bytes changed");
        require(after.find_first_not_of('\0', kept) == std::string::npos, "padding is not zeros");
    } else if (fakeWindow.pane.find("Error:\tResize") == std::string::npos) {
        require(after == std::string(reinterpret_cast<const char*>(data), size), "a rejected file was changed");
    }
    return 0;
}
