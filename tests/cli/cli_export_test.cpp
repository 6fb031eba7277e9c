// Export where users' bytes are at risk: a CHD export killed while chdman
// works, drafts that are not the export's own, tracks that are not what the
// export would write as audio, and what the user is told when chdman fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_support.h"

namespace {

constexpr int kBomberman = 33;  // an audio track, then a data track
const std::string kTitle = "Bomberman '94 Taikenban (J)";
// What an export names its files: its disc's name in redump's list of 2020.
const std::string kExported = "Bomberman '94 (Japan) (Sample)";

// The set of row 33 at its sizes with random content, which chdman takes a
// while to compress.
void writeRandomSet(const std::string& folder) {
    std::string title;
    std::vector<TableTrack> tracks = tableRow(kBomberman, &title);
    std::mt19937 random(kBomberman);
    for (size_t k = 0; k < tracks.size(); ++k) {
        std::string path = folder + "/Track-0" + std::to_string(k + 1) + (tracks[k].audio ? ".wav" : ".iso");
        writeTrack(path, tracks[k].audio, tracks[k].size);
        std::string content(tracks[k].size - (tracks[k].audio ? 44 : 0), '\0');
        for (char& c : content) c = char(random());
        FILE* file = std::fopen(path.c_str(), "r+b");
        std::fseek(file, tracks[k].audio ? 44 : 0, SEEK_SET);
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

int quietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// One word of the shell, whatever the text holds.
std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

}  // namespace

// Whether a chdman of this machine works in a folder under folder.
bool chdmanWorksUnder(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        std::string cwd = std::filesystem::read_symlink(entry.path() / "cwd", error).string();
        if (!error && cwd.compare(0, folder.size(), folder) == 0 && fileBytes(entry.path() / "comm") == "chdman\n") {
            return true;
        }
    }
    return false;
}

pid_t startExport(const std::string& command) {
    pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Killed at random moments, mostly while chdman compresses, and run again at
// once: the CHD in its place always verifies, or there is none. Killed while
// chdman runs, the export takes chdman with it.
TEST(Export, AChdExportKilledAtAnyMomentLeavesAVerifiedChdOrNone) {
    SetFolder set({});
    writeRandomSet(set.path);
    std::string out = set.path + "/out", chd = out + "/" + kExported + ".chd";
    std::string command = std::string(TRACKMEND_CLI) + " export 33 " + set.path + " --format chd --out " + out;

    pid_t child = startExport(command);
    for (int wait = 0; wait < 500 && !chdmanWorksUnder(set.path); ++wait) usleep(10 * 1000);
    ASSERT_TRUE(chdmanWorksUnder(set.path)) << "chdman never started";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (int wait = 0; wait < 100 && chdmanWorksUnder(set.path); ++wait) usleep(10 * 1000);
    EXPECT_FALSE(chdmanWorksUnder(set.path)) << "chdman outlived the export";

    std::mt19937 random(7);
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint32_t delay = 100 + random() % 1400;
        SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
        child = startExport(command + (attempt == 0 ? "" : " --force"));
        usleep(delay * 1000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (quietly("test -e " + shellWord(chd)) == 0) {
            EXPECT_EQ(quietly("chdman verify -i " + shellWord(chd)), 0);
        }

        CliRun rerun = trackmend("export 33 " + set.path + " --format chd --force --out " + out);
        EXPECT_EQ(rerun.exitCode, 0) << rerun.err;
        EXPECT_EQ(quietly("chdman verify -i " + shellWord(chd)), 0);
        EXPECT_EQ(quietly("rm " + shellWord(chd)), 0);
    }
    // Once no chdman of a killed run is left, the next run leaves nothing
    // but its CHD.
    usleep(200 * 1000);
    EXPECT_EQ(trackmend("export 33 " + set.path + " --format chd --out " + out).exitCode, 0);
    EXPECT_EQ(quietly("test \"$(ls -A " + out + ")\" = " + shellWord(kExported + ".chd")), 0);
}

// A repair stopped at its sheet's rename leaves its draft in the set's
// folder; an export into that folder takes it for no export of its own and
// leaves the set's sheet alone, here under the name the export's sheet has.
TEST(Export, AnExportReplacesOnlyFilesItWrote) {
    SetFolder set({});
    writeRandomSet(set.path);
    std::string repaired = set.path + "/" + kTitle + ".cue", sheet = set.path + "/" + kExported + ".cue";
    ASSERT_EQ(trackmend("repair 33 " + set.path).exitCode, 0);
    ASSERT_EQ(quietly("mv " + shellWord(repaired) + " " + shellWord(sheet)), 0);
    std::string ours = fileBytes(sheet);
    ASSERT_EQ(quietly("cp " + shellWord(sheet) + " " + shellWord(repaired + ".partial")), 0);

    CliRun exported = trackmend("export 33 " + set.path + " --format bin --out " + set.path);
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_NE(exported.err.find("' exists already; nothing was written (--force replaces it).\n"), std::string::npos)
        << exported.err;
    EXPECT_EQ(fileBytes(sheet), ours);
    EXPECT_NE(quietly("ls " + set.path + "/*.bin"), 0);

    // --force replaces an export's own files, never the set's sheet.
    CliRun forced = trackmend("export 33 " + set.path + " --format bin --force --out " + set.path);
    EXPECT_EQ(forced.exitCode, 1);
    EXPECT_NE(forced.err.find(kExported + ".cue' names files this export does not write (it may be the set's own "
                                       "sheet); it was left unchanged and nothing was written.\n"),
              std::string::npos)
        << forced.err;
    EXPECT_EQ(fileBytes(sheet), ours);
    EXPECT_NE(quietly("ls " + set.path + "/*.bin"), 0);
    std::string out = set.path + "/out";
    ASSERT_EQ(trackmend("export 33 " + set.path + " --format bin --out " + out).exitCode, 0);
    CliRun again = trackmend("export 33 " + set.path + " --format bin --force --out " + out);
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

// Compressed tracks hold no audio bytes an export could copy: it says to
// repair first and writes nothing, not even its folder.
TEST(Export, CompressedTracksAreDecodedByARepairFirst) {
    SetFolder set({});
    writeRandomSet(set.path);
    ASSERT_EQ(quietly("flac -s --delete-input-file " + set.path + "/Track-01.wav"), 0);
    for (const char* format : {"bin", "chd"}) {
        SCOPED_TRACE(format);
        CliRun exported = trackmend("export 33 " + set.path + " --format " + format + " --out " + set.path + "/out");
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_NE(exported.err.find("No size-mismatch errors were detected, but 1 track(s) are compressed: "
                                    "'trackmend repair' decodes each into its WAV file first.\ntrackmend export: "
                                    "the set is not at its title's sizes as WAV and ISO files; run 'trackmend repair' "
                                    "first. Nothing was written.\n"),
                  std::string::npos)
            << exported.err;
        EXPECT_NE(quietly("test -e " + set.path + "/out"), 0);
    }
    ASSERT_EQ(trackmend("repair 33 " + set.path).exitCode, 0);
    EXPECT_EQ(trackmend("export 33 " + set.path + " --format bin --out " + set.path + "/out").exitCode, 0);
}

// A path with a backslash and quotes is one argument to chdman like any
// other. When chdman fails, the user reads what it said, and the folder
// holds nothing of the run.
TEST(Export, WhatChdmanSaysReachesTheUser) {
    SetFolder set({});
    writeRandomSet(set.path);
    std::string out = set.path + "/back\\slash \"quoted\"", chd = out + "/" + kExported + ".chd";
    std::string command = std::string(TRACKMEND_CLI) + " export 33 " + set.path + " --format chd --force --out \"$0\"";
    std::string err = set.path + "/err";
    auto exportInto = [&](const std::string& environment) {
        std::string line = "sh -c " + shellWord(environment + command) + " " + shellWord(out) + " 2>" + err;
        return WEXITSTATUS(std::system(line.c_str()));
    };
    ASSERT_EQ(exportInto(""), 0) << fileBytes(err);
    EXPECT_EQ(quietly("chdman verify -i " + shellWord(chd)), 0);

    std::string tools = set.path + "/tools";
    ASSERT_EQ(quietly("mkdir " + tools + " && printf '#!/bin/sh\\necho \"Error: output file exists\" >&2\\n"
                      "echo \"Fatal error occurred: 1\" >&2\\nexit 1\\n' >" + tools + "/chdman && chmod +x " +
                      tools + "/chdman"),
              0);
    EXPECT_EQ(exportInto("PATH=" + tools + ":$PATH "), 1);
    EXPECT_NE(fileBytes(err).find("Error:\tchdman could not make the CHD (it ended with code 1); it said:\n"
                                  "\tError: output file exists\n\tFatal error occurred: 1\n"),
              std::string::npos)
        << fileBytes(err);
    EXPECT_EQ(quietly("test \"$(ls -A " + shellWord(out) + ")\" = " + shellWord(kExported + ".chd")), 0);
    EXPECT_EQ(quietly("chdman verify -i " + shellWord(chd)), 0);
}
