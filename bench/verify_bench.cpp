// Verifies the data track of a title of about 600 MB (row 74, DE-JA: an
// audio track and a data track of 665 MB) with `trackmend verify` against a
// DAT that lists its redump file, and hashes a file of that file's size with
// `sha1sum`, whole processes, taking turns from the page cache, and prints
// the median times and the median of the ratios of each round. The DAT is
// made from the set's own export, so that verify finds a match and pays for
// both of its passes (the CRC-32 of every pregap form, then the SHA-1).
//
// Usage: verify_bench TRACKMEND [ROUNDS]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_timing.h"
#include "bench/random_tracks.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

namespace {

constexpr int kRow = 74;

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: verify_bench TRACKMEND [ROUNDS]\n");
        return 2;
    }
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    char base[] = "/tmp/trackmend-verify-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;
    std::string set = std::string(base) + "/set", out = std::string(base) + "/out";
    std::system(("mkdir -p '" + set + "'").c_str());
    for (uint32_t k = 0; k < summarizeTitle(kRow).trackCount; ++k) {
        const TrackSpec& track = titleTable[kRow].tracks[k];
        writeRandomTrack(set + (track.isAudio ? "/Track-01.wav" : "/Track-02.iso"), track);
    }
    std::string trackmend = argv[1];
    std::system((trackmend + " export 74 '" + set + "' --format bin --out '" + out + "' >/dev/null").c_str());
    std::string data = output("ls '" + out + "'/*'(Track 2).bin'");
    std::string size = output("stat -c %s '" + data + "'");
    std::string crc = output("python3 -c \"import zlib,sys; f=open(sys.argv[1],'rb'); c=0\n"
                             "for b in iter(lambda: f.read(1<<20), b''): c=zlib.crc32(b, c)\n"
                             "print('%08X' % c)\" '" + data + "'");
    std::string sha1 = output("sha1sum '" + data + "' | cut -c1-40");
    std::string dat = std::string(base) + "/bench.dat";
    std::ofstream(dat) << "game (\n\tname \"DE-JA (Japan)\"\n\trom ( name \"DE-JA (Japan) (Track 2).bin\" size " << size
                       << " crc " << crc << " md5 00000000000000000000000000000000 sha1 " << sha1 << " )\n)\n";
    std::string verifying = trackmend + " verify 74 '" + set + "' --dat '" + dat + "'";
    std::string hashing = "sha1sum '" + data + "'";
    if (std::system((verifying + " >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "verify_bench: the set's own export does not verify\n");
        return 1;
    }
    std::vector<double> ours, theirs, ratios;
    for (int round = 0; round < rounds; ++round) {
        double first = timedCommand(round % 2 == 0 ? verifying : hashing);
        double second = timedCommand(round % 2 == 0 ? hashing : verifying);
        double verify = round % 2 == 0 ? first : second, sha = round % 2 == 0 ? second : first;
        ours.push_back(verify);
        theirs.push_back(sha);
        ratios.push_back(verify / sha);
    }
    std::printf("verify of row 74's data track (%s bytes as redump dumps it), %d rounds\n", size.c_str(), rounds);
    std::printf("  trackmend verify --dat      median %7.3f s (a match: CRC-32 of each form, then SHA-1)\n",
                median(ours));
    std::printf("  sha1sum of a file that size median %7.3f s\n", median(theirs));
    std::printf("  median ratio to sha1sum     %.2f (goal: 1.5 at most)\n", median(ratios));
    std::system(("rm -rf '" + std::string(base) + "'").c_str());
    return 0;
}
