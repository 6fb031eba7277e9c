// The command line where users' bytes are at risk: a killed repair, odd
// files, links, long paths and a report nobody reads.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_support.h"

namespace {

constexpr int kDigitalAngel = 79;  // audio, data, then three audio tracks, the last of 327 MB

void writeAt(const std::string& path, uint64_t offset, const std::string& bytes) {
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

std::string bytesAt(const std::string& path, uint64_t offset, size_t count) {
    std::string bytes(count, '\0');
    int fd = open(path.c_str(), O_RDONLY);
    ssize_t got = pread(fd, &bytes[0], count, static_cast<off_t>(offset));
    close(fd);
    bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return bytes;
}

uint64_t sizeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

std::string pattern(char seed) {
    std::string bytes(4096, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(seed + i % 97 + 1);
    return bytes;
}

struct Track {
    std::string name;
    uint64_t size;
    uint64_t damaged;
};

}  // namespace

// A repair that extends a data track by 100 MB and a WAV file by 250 MB is
// killed part way, at several moments; the next run finishes it, and the
// audio and data that were there stay.
TEST(CliSafety, AKilledRepairIsFinishedByTheNextRun) {
    std::string title;
    std::vector<TableTrack> table = tableRow(kDigitalAngel, &title);
    ASSERT_EQ(table.size(), 5u);
    std::vector<Track> tracks = {{"Track-01.wav", table[0].size, table[0].size},
                                 {"Track-02.iso", table[1].size, table[1].size - 2048 * 51200},
                                 {"Track-03.wav", table[2].size, table[2].size},
                                 {"Track-04.wav", table[3].size, table[3].size},
                                 {"Track-05.wav", table[4].size, table[4].size - 2352 * 106000}};
    for (int delay : {20, 80, 200, 600}) {
        SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
        SetFolder set({});
        for (const Track& track : tracks) {
            std::string path = set.path + "/" + track.name;
            writeTrack(path, track.name.back() == 'v', track.damaged);
            writeAt(path, 4096, pattern(track.name[7]));
            writeAt(path, track.damaged - 4096, pattern(track.name[7] + 1));
        }
        std::string arguments = std::string(TRACKMEND_CLI) + " repair 79 " + set.path + " --limit 2000 >/dev/null";
        pid_t child = fork();
        if (child == 0) {
            execl("/bin/sh", "sh", "-c", ("exec " + arguments).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        usleep(delay * 1000);
        kill(child, SIGKILL);
        int status;
        waitpid(child, &status, 0);

        CliRun rerun = trackmend("repair 79 " + set.path + " --limit 2000");
        EXPECT_EQ(rerun.exitCode, 0) << rerun.out;
        for (const Track& track : tracks) {
            std::string path = set.path + "/" + track.name;
            ASSERT_EQ(sizeOf(path), track.size) << track.name;
            EXPECT_EQ(bytesAt(path, 4096, 4096), pattern(track.name[7])) << track.name;
            EXPECT_EQ(bytesAt(path, track.damaged - 4096, 4096), pattern(track.name[7] + 1)) << track.name;
            if (track.damaged < track.size) {
                EXPECT_EQ(bytesAt(path, track.damaged, 4096), std::string(4096, '\0')) << track.name;
                EXPECT_EQ(bytesAt(path, track.size - 4096, 4096), std::string(4096, '\0')) << track.name;
            }
            if (track.name.back() != 'v') continue;
            std::string header = fileBytes(path, 44);
            EXPECT_EQ(field(header, 4), track.size - 8) << track.name;
            EXPECT_EQ(field(header, 40), track.size - 44) << track.name;
        }
        EXPECT_EQ(sizeOf(set.path + "/" + title + ".cue.partial"), 0u);
    }
}

TEST(CliSafety, APipeNamedLikeATrackIsRefusedWithoutWaiting) {
    SetFolder set({{"Bikini.iso", 9205760 - 2048}});
    std::string folder = set.path + "/other";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((folder + "/Bikini.iso").c_str(), 0600), 0);
    // The scan says what it is, for every command, and nothing waits for a writer.
    for (const char* command : {"repair 26 ", "check 26 ", "verify 26 ", "identify "}) {
        CliRun run = trackmend(command + folder);
        EXPECT_EQ(run.exitCode, 2) << command;
        EXPECT_NE((run.out + run.err).find("'Bikini.iso' is a named pipe, not a track file"), std::string::npos)
            << command << run.out << run.err;
    }
}

// Data beyond a data track's table size means another title or edition: the
// cut is refused unless the user insists with --force.
TEST(CliSafety, ADataCutThatWouldLoseBytesNeedsForce) {
    SetFolder set({{"Bikini.iso", 9205760 + 2048}});
    writeAt(set.path + "/Bikini.iso", 9205760 + 10, "data");
    CliRun refused = trackmend("repair 26 " + set.path);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "trackmend repair: 1 data track(s) left alone; check the title, or use --force to cut them all the same\n");
    EXPECT_EQ(sizeOf(set.path + "/Bikini.iso"), 9205760u + 2048);
    nlohmann::json json = nlohmann::json::parse(trackmend("repair 26 --json " + set.path).out);
    EXPECT_EQ(json["status"], "failed");
    EXPECT_EQ(json["tracks"][0]["action"], "failed");
    EXPECT_EQ(json["tracks"][0].count("error"), 0u);  // a refusal, not a failed call
    CliRun forced = trackmend("repair 26 " + set.path + " --force");
    EXPECT_EQ(forced.exitCode, 0) << forced.out;
    EXPECT_EQ(sizeOf(set.path + "/Bikini.iso"), 9205760u);
}

// PATH names the set where the user named it: a link to a file in another
// folder stands for the link's own folder.
TEST(CliSafety, APathThatIsALinkMeansTheLinksFolder) {
    SetFolder real({{"Bikini.iso", 9205760}});
    SetFolder linked({});
    ASSERT_EQ(symlink((real.path + "/Bikini.iso").c_str(), (linked.path + "/Track-01.iso").c_str()), 0);
    ASSERT_EQ(symlink((real.path + "/Bikini.iso").c_str(), (linked.path + "/Track-02.iso").c_str()), 0);
    CliRun run = trackmend("check 26 " + linked.path + "/Track-01.iso");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.out.find("Working Folder:\t" + linked.path + "/\n"), std::string::npos) << run.out;
}

TEST(CliSafety, PathsLongerThanAFolderCanHoldAreRefusedCleanly) {
    // A real folder whose absolute path is 4,095 characters, the most a
    // path on Linux can have.
    SetFolder set({});
    std::string path = set.path;
    while (path.size() + 1 + 255 <= 4095) {
        path += "/" + std::string(255, 'd');
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    }
    size_t last = 4095 - path.size() - 1;
    path += "/" + std::string(last, 'e');
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(path.size(), 4095u);
    CliRun run = trackmend("check 26 " + path);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("is longer than 259 characters"), std::string::npos) << run.err;
}

// A report that cannot be written is a failure a script can see.
TEST(CliSafety, AReportThatCannotBeWrittenFailsTheRun) {
    for (const char* arguments : {" show 26 ", " --help "}) {
        for (const char* redirection : {">/dev/full", ">&-"}) {
            SCOPED_TRACE(std::string(arguments) + redirection);
            std::string command = std::string(TRACKMEND_CLI) + arguments + redirection + " 2>/dev/null";
            int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 4);
        }
    }
    SetFolder set({{"Bikini.iso", 9205760 - 2048}});
    std::string command = std::string(TRACKMEND_CLI) + " repair 26 " + set.path + " >/dev/full 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(sizeOf(set.path + "/Bikini.iso"), 9205760u) << "the repair itself still ran to its end";
}
