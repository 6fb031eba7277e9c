// Verifies two sets with `trackmend verify` against DATs of their own
// exports, every track of each listed as redump keeps it, so that verify
// finds a match for every track and pays for every pass: row 74 (DE-JA: a
// data track of 665 MB and an audio track), whose time is the data track's
// (the CRC-32 of every pregap form, then the SHA-1), and row 0 (1552 Tenka
// Tairan: 26 audio tracks of 569 MB and two data tracks), whose time is the
// audio's search over every read offset (a rolling CRC-32 of each track,
// then the SHA-1). Each is timed against `sha1sum` of the same files, whole
// processes taking turns from the page cache, and, with an earlier build
// named, against that build's verify of the same DAT. Prints the medians and
// the medians of the pairwise ratios.
//
// Usage: verify_bench TRACKMEND [ROUNDS] [EARLIER_TRACKMEND]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/process_timing.h"
#include "bench/random_tracks.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"

namespace {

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

// A set of row in folder/set of random tracks, exported to folder/out, and
// folder/bench.dat listing every file of the export under its name. The
// files' names, for sha1sum, one argument each.
std::string makeSetAndDat(const std::string& trackmend, int row, const std::string& folder) {
    std::string set = folder + "/set", out = folder + "/out";
    std::system(("mkdir -p '" + set + "'").c_str());
    for (uint32_t k = 0; k < summarizeTitle(row).trackCount; ++k) {
        const TrackSpec& track = titleTable[row].tracks[k];
        char name[32];
        std::snprintf(name, sizeof name, "/Track-%02u.%s", k + 1, track.isAudio != 0 ? "wav" : "iso");
        writeRandomTrack(set + name, track);
    }
    std::system((trackmend + " export " + std::to_string(row) + " '" + set + "' --format bin --out '" + out +
                 "' >/dev/null")
                    .c_str());
    std::system(("python3 -c \"import hashlib, os, sys, zlib\n"
                 "folder = sys.argv[1]\n"
                 "names = sorted(n for n in os.listdir(folder) if n.endswith('.bin'))\n"
                 "game = names[0].rsplit(' (Track ', 1)[0]\n"
                 "print('game (\\n\\tname \\\"%s\\\"' % game)\n"
                 "for n in names:\n"
                 "    crc, sha1 = 0, hashlib.sha1()\n"
                 "    for b in iter(lambda f=open(os.path.join(folder, n), 'rb'): f.read(1 << 20), b''):\n"
                 "        crc = zlib.crc32(b, crc)\n"
                 "        sha1.update(b)\n"
                 "    print('\\trom ( name \\\"%s\\\" size %d crc %08X sha1 %s )' % (n, os.path.getsize(os.path.join(folder, n)),"
                 " crc, sha1.hexdigest()))\n"
                 "print(')')\" '" +
                 out + "' > '" + folder + "/bench.dat'")
                    .c_str());
    return output("cd '" + out + "' && for f in *.bin; do printf \"'%s/%s' \" \"$PWD\" \"$f\"; done");
}

struct Timed {
    std::vector<double> ours, hashing, earlier, toHashing, toEarlier;
};

void report(const char* what, const Timed& timed, bool withEarlier) {
    std::printf("%s\n", what);
    std::printf("  trackmend verify --dat      median %7.3f s\n", median(timed.ours));
    std::printf("  sha1sum of the same files   median %7.3f s\n", median(timed.hashing));
    std::printf("  median ratio to sha1sum     %.2f (goal: 1.5 at most)\n", median(timed.toHashing));
    if (!withEarlier) return;
    std::printf("  earlier trackmend verify    median %7.3f s\n", median(timed.earlier));
    std::printf("  median ratio to the earlier %.3f (goal: 1.03 at most)\n", median(timed.toEarlier));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: verify_bench TRACKMEND [ROUNDS] [EARLIER_TRACKMEND]\n");
        return 2;
    }
    std::string trackmend = argv[1];
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string earlier = argc > 3 ? argv[3] : "";
    char base[] = "/tmp/trackmend-verify-XXXXXX";
    if (mkdtemp(base) == nullptr) return 1;
    const struct {
        int row;
        const char* what;
    } kSets[] = {{74, "verify of row 74 (a data track of 665 MB, an audio track), every track in the DAT"},
                 {0, "verify of row 0 (26 audio tracks of 569 MB, two data tracks), every track in the DAT"}};
    int failed = 0;
    for (const auto& set : kSets) {
        std::string folder = std::string(base) + "/" + std::to_string(set.row);
        std::string files = makeSetAndDat(trackmend, set.row, folder);
        std::string dat = " --dat '" + folder + "/bench.dat'";
        std::string verifying = trackmend + " verify " + std::to_string(set.row) + " '" + folder + "/set'" + dat;
        std::string previous = earlier + " verify " + std::to_string(set.row) + " '" + folder + "/set'" + dat;
        std::string hashing = "sha1sum " + files;
        if (std::system((verifying + " >/dev/null").c_str()) != 0 ||
            (!earlier.empty() && std::system((previous + " >/dev/null").c_str()) != 0)) {
            std::fprintf(stderr, "verify_bench: row %d's own export does not verify\n", set.row);
            failed = 1;
            continue;
        }
        std::vector<std::string> commands = {verifying, hashing};
        if (!earlier.empty()) commands.push_back(previous);
        Timed timed;
        for (int round = 0; round < rounds; ++round) {
            std::vector<double> times = timedRound(commands, round, [] {});
            timed.ours.push_back(times[0]);
            timed.hashing.push_back(times[1]);
            timed.toHashing.push_back(times[0] / times[1]);
            if (earlier.empty()) continue;
            timed.earlier.push_back(times[2]);
            timed.toEarlier.push_back(times[0] / times[2]);
        }
        std::printf("%d rounds: ", rounds);
        report(set.what, timed, !earlier.empty());
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    std::system(("rm -rf '" + std::string(base) + "'").c_str());
    return failed;
}
