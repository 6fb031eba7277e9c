// What the command line answers when a run cannot do what was asked: one
// JSON document for a script that asked for one, words a user can act on
// (never "Success" as a reason), and two repairs of one set that take turns.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli_support.h"

namespace {

constexpr uint64_t kAudioTrack = 7077212;
constexpr uint64_t kDataTrack = 636928;

int quietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string encoded(const std::string& name) { return std::string(TRACKMEND_ENCODED) + "/" + name; }

}  // namespace

// Whatever the exit code, a run with --json prints exactly one document.
TEST(Answers, EveryJsonRunPrintsOneDocument) {
    SetFolder empty({{"notes.txt", 10}, {"Old.cue", 10}});
    SetFolder unfit({{"Track-01.iso", 2048}, {"Track-2.iso", 2048}});
    SetFolder wrong({{"Track-01.wav", kAudioTrack - 2352}, {"Track-02.iso", kDataTrack}});
    writeTrack(wrong.path + "/Track-01.wav", true, kAudioTrack - 2352);
    SetFolder compressed({{"Track-02.iso", kDataTrack}});
    ASSERT_EQ(quietly("cp " + encoded("Track-01.flac") + " " + compressed.path + "/Track-01.flac"), 0);
    struct Case {
        std::string arguments;
        int exitCode;
        std::string status;  // the document's "status", or "" where it holds an "error"
    } cases[] = {
        {"check --json " + empty.path, 2, "unreadable"},
        {"repair --json " + empty.path, 2, "unreadable"},
        {"check --json 26 " + empty.path, 2, "unreadable"},
        {"verify --json " + empty.path, 2, "unreadable"},
        {"verify --json 33 " + wrong.path, 1, "needs-repair"},
        {"verify --json 33 " + compressed.path, 1, "needs-repair"},
        {"verify --json 33 " + unfit.path, 3, "unfit"},
        {"verify --json " + unfit.path, 3, "unfit"},
        {"check --json " + unfit.path, 3, "unfit"},
        {"check --json --limit 0 33 " + wrong.path, 2, ""},
        {"verify --json 33 " + wrong.path + " --dat " + empty.path + "/notes.txt", 2, ""},
        {"titles zzzz --json", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CliRun run = trackmend(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        nlohmann::json document = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << run.out;
        if (c.arguments.rfind("titles", 0) == 0) {
            EXPECT_EQ(document, nlohmann::json::parse(R"({"titles": []})"));
        } else if (c.status.empty()) {
            EXPECT_EQ(document["exitCode"], c.exitCode);
            EXPECT_FALSE(document["error"].get<std::string>().empty());
        } else {
            EXPECT_EQ(document["status"], c.status) << run.out;
        }
    }
    // One set has one status, alone or in a library.
    CliRun library = trackmend("check --json --library " + unfit.path);
    EXPECT_EQ(nlohmann::json::parse(library.out)["sets"][0]["status"], "unfit") << library.out;
}

// What a user reads when a run cannot go on says what is wrong and what to do.
TEST(Answers, ErrorsSayWhatIsWrong) {
    SetFolder set({{"Track-01.wav", kAudioTrack}, {"Track-02.iso", kDataTrack}, {"afile", 1}});
    writeTrack(set.path + "/Track-01.wav", true, kAudioTrack);
    SetFolder empty({{"Old.cue", 10}});
    struct Case {
        std::string arguments;
        int exitCode;
        std::string said;  // on standard error
    } cases[] = {
        {"check " + empty.path, 2, "gives no set: it holds no track files (*.iso, *.wav, *.mp3, *.ogg, *.flac)"},
        {"check -set 33 " + set.path, 2, "trackmend check: unknown option '-s' in '-set'"},
        {"export 33 " + set.path + " --out " + set.path + "/afile", 2,
         "cannot use '" + set.path + "/afile' as the folder to write into: it is a file, not a folder\n"},
        // An option that goes with another is named as it was given, alone.
        {"export --json 33 " + set.path + " --out " + set.path + "/out", 2,
         "trackmend export: --json goes with --library (see 'trackmend export --help')\n"},
        {"export --repair 33 " + set.path + " --out " + set.path + "/out", 2,
         "trackmend export: --repair goes with --library (see 'trackmend export --help')\n"},
        {"verify --fixdat " + set.path + "/missing.dat 33 " + set.path, 2,
         "trackmend verify: --fixdat goes with --library (see 'trackmend verify --help')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CliRun run = trackmend(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Success"), std::string::npos) << run.err;
    }
    // The document a script reads blames the same option.
    CliRun json = trackmend("export --json 33 " + set.path + " --out " + set.path + "/out");
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(R"json({"error": "--json goes with --library (see 'trackmend export --help')",
                                            "exitCode": 2})json"));
    // Without --for or --format the export is redump's own, as its help says.
    CliRun exported = trackmend("export 33 " + set.path + " --out " + set.path + "/out");
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(quietly("test -f '" + set.path + "/out/Bomberman '\\''94 (Japan) (Sample).cue'"), 0);
}

// A FLAC that does not decode is never silence: its other tracks still tell
// the set's title, and every command says why it does not decode, the set
// undecodable (no repair can mend it).
TEST(Answers, AnUndecodableTrackSaysWhy) {
    SetFolder set({{"Track-02.iso", kDataTrack}});
    ASSERT_EQ(quietly("dd bs=100000 count=1 if=" + encoded("Track-01.flac") + " of=" + set.path + "/Track-01.flac"), 0);
    struct Case {
        const char* command;
        int exitCode;
    } cases[] = {{"identify ", 0}, {"check ", 1}, {"repair ", 1}};
    for (const Case& c : cases) {
        CliRun run = trackmend(c.command + set.path);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.command;
        EXPECT_NE((run.out + run.err).find("'Track-01.flac' cannot be decoded: the decoder lost its place in the stream"), std::string::npos)
            << c.command << run.out << run.err;
    }
    nlohmann::json check = nlohmann::json::parse(trackmend("check --json " + set.path).out);
    EXPECT_EQ(check["status"], "undecodable");
    EXPECT_EQ(check["detail"], "'Track-01.flac' cannot be decoded: the decoder lost its place in the stream (damaged bytes)");
    EXPECT_EQ(check["tracks"][0]["status"], "undecodable");
    EXPECT_EQ(check["tracks"][0]["size"], 100000) << "its file's own size, never 0";
    EXPECT_EQ(check["tracks"][0]["reason"], "the decoder lost its place in the stream (damaged bytes)");
    EXPECT_FALSE(std::ifstream(set.path + "/Track-01.wav").good()) << "a repair wrote something for it";
}

// Two repairs of one set started together take turns: the second waits for
// the first and then finds the set repaired; both end well.
TEST(Answers, TwoRepairsOfOneSetTakeTurns) {
    SetFolder set({{"Track-02.iso", kDataTrack}});
    ASSERT_EQ(quietly("cp " + encoded("Track-01.flac") + " " + set.path + "/Track-01.flac"), 0);
    std::vector<pid_t> runs;
    for (int i = 0; i < 2; ++i) {
        pid_t child = fork();
        if (child == 0) {
            execl("/bin/sh", "sh", "-c", (std::string(TRACKMEND_CLI) + " repair 33 " + set.path + " >/dev/null 2>&1").c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        runs.push_back(child);
    }
    for (pid_t child : runs) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(trackmend("check 33 " + set.path).exitCode, 0);
}

// A library line of a set whose repair failed says why.
TEST(Answers, AFailedSetsLineGivesTheReason) {
    SetFolder library({});
    std::string folder = library.path + "/set";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // A WAV file whose RIFF size is that of no file: its header is broken.
    writeTrack(folder + "/Track-01.wav", true, kAudioTrack + 2352);
    ASSERT_EQ(quietly("printf '\\001' | dd of=" + folder + "/Track-01.wav bs=1 seek=4 conv=notrunc"), 0);
    writeTrack(folder + "/Track-02.iso", false, kDataTrack);
    CliRun run = trackmend("repair --library " + library.path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("failed\tBomberman '94 Taikenban (J)\t" + folder + "/\t1 failure(s): 'Track-01.wav' was not "
                           "brought to its size: it is no WAV file of CD audio\n"),
              std::string::npos)
        << run.out;
}

// An export that fails after it made its folders takes them back: nothing is
// left of it.
TEST(Answers, AFailedExportLeavesNoFolderBehind) {
    SetFolder set({{"Track-01.wav", kAudioTrack}, {"Track-02.iso", kDataTrack}});
    writeTrack(set.path + "/Track-01.wav", true, kAudioTrack);
    // Room for the game's folder, none for its files' names.
    std::string out = set.path + "/" + std::string(200 - set.path.size() - 1, 'o');
    CliRun run = trackmend("export 33 " + set.path + " --for mister --out " + out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("is too long; nothing was written"), std::string::npos) << run.err;
    EXPECT_NE(quietly("test -e " + out), 0) << "a folder is left behind";
}
