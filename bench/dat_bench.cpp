// Verifies a set against a DAT of its one game and against a DAT of every
// disc of the platform (its game among about 500 others, 14,000 track files,
// as redump's own DAT of PC Engine CD discs is), whole processes, taking
// turns, and prints the median times and the median of the ratios of each
// round. The other games are the title table's rows as redump lays their
// files out, with checksums of nothing: each is a disc the set could be by
// its count of tracks but for its sizes. The set's own game is made from its
// export, so that every track matches and both runs read the whole set.
//
// Usage: dat_bench TRACKMEND [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_timing.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "disc/disc_layout.h"

namespace {

constexpr int kRow = 4;  // A. III (J): an audio track, a data track, four audio tracks

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        pclose(pipe);
    }
    return text;
}

// A game of the DAT: its name and one rom a track, from "SIZE CRC SHA1" lines.
std::string game(const std::string& name, const std::vector<std::string>& roms) {
    std::string text = "game (\n\tname \"" + name + "\"\n";
    for (size_t k = 0; k < roms.size(); ++k) {
        char size[32], crc[16], sha1[48];
        std::sscanf(roms[k].c_str(), "%31s %15s %47s", size, crc, sha1);
        text += "\trom ( name \"" + name + " (Track " + std::to_string(k + 1) + ").bin\" size " + size + " crc " +
                crc + " md5 00000000000000000000000000000000 sha1 " + sha1 + " )\n";
    }
    return text + ")\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dat_bench TRACKMEND [ROUNDS]\n");
        return 2;
    }
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    char base[] = "/tmp/trackmend-dat-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;
    std::string folder = base, set = folder + "/set", out = folder + "/out", trackmend = argv[1];
    std::system(("mkdir -p '" + set + "'").c_str());
    for (uint32_t k = 0; k < summarizeTitle(kRow).trackCount; ++k) {
        const TrackSpec& track = titleTable[kRow].tracks[k];
        char name[32];
        std::snprintf(name, sizeof name, "/Track-%02u.%s", k + 1, track.isAudio ? "wav" : "iso");
        std::string path = set + name, size = std::to_string(track.byteSize);
        if (track.isAudio) {
            // The canonical header, then random audio.
            std::system(("python3 -c \"import struct,sys; n=" + size + "; sys.stdout.buffer.write(b'RIFF'+"
                         "struct.pack('<I',n-8)+b'WAVEfmt '+struct.pack('<IHHIIHH',16,1,2,44100,176400,4,16)+"
                         "b'data'+struct.pack('<I',n-44))\" > '" + path + "'; head -c $((" + size +
                         " - 44)) /dev/urandom >> '" + path + "'")
                            .c_str());
        } else {
            std::system(("head -c " + size + " /dev/urandom > '" + path + "'").c_str());
        }
    }
    std::system((trackmend + " export 4 '" + set + "' --out '" + out + "' >/dev/null").c_str());
    std::vector<std::string> own;
    for (uint32_t k = 0; k < summarizeTitle(kRow).trackCount; ++k) {
        std::string line = output("f=\"$(ls '" + out + "'/*'(Track " + std::to_string(k + 1) +
                                  ").bin')\"; printf '%s %s %s' $(stat -c %s \"$f\") "
                                  "$(python3 -c \"import zlib,sys; print('%08X' % zlib.crc32(open(sys.argv[1],'rb')"
                                  ".read()))\" \"$f\") $(sha1sum \"$f\" | cut -c1-40)");
        own.push_back(line);
    }
    std::string theGame = game("A.III. - A Ressha de Ikou III (Japan)", own);
    std::string one = folder + "/one.dat", every = folder + "/every.dat";
    std::ofstream(one) << theGame;
    {
        std::ofstream all(every);
        for (int row = 0; row < kTitleCount; ++row) {
            DiscLayout layout = titleLayout(row);
            std::vector<std::string> roms;
            for (uint32_t k = 0; k < layout.spans.size(); ++k) {
                roms.push_back(std::to_string(layout.fileSizeOf(k)) + " 00000000 da39a3ee5e6b4b0d3255bfef95601890afd80709");
            }
            all << game("Disc " + std::to_string(row) + " (Japan)", roms);
            if (row == kTitleCount / 2) all << theGame;
        }
    }
    std::string withOne = trackmend + " verify 4 '" + set + "' --dat '" + one + "'";
    std::string withEvery = trackmend + " verify 4 '" + set + "' --dat '" + every + "'";
    if (std::system((withOne + " >/dev/null").c_str()) != 0 || std::system((withEvery + " >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "dat_bench: the set's own export does not verify\n");
        return 1;
    }
    std::vector<double> ones, everys, ratios;
    for (int round = 0; round < rounds; ++round) {
        double first = timedCommand(round % 2 == 0 ? withOne : withEvery);
        double second = timedCommand(round % 2 == 0 ? withEvery : withOne);
        double oneGame = round % 2 == 0 ? first : second, everyGame = round % 2 == 0 ? second : first;
        ones.push_back(oneGame);
        everys.push_back(everyGame);
        ratios.push_back(everyGame / oneGame);
    }
    std::printf("verify of row 4 (every track matching), %d rounds\n", rounds);
    std::printf("  --dat of its one game          median %7.3f s\n", median(ones));
    std::printf("  --dat of %d games              median %7.3f s\n", kTitleCount + 1, median(everys));
    std::printf("  median ratio                   %.2f (goal: 2 at most)\n", median(ratios));
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
