// Runs the real command-line program and checks what a user or a script sees.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

CliRun trackmend(const std::string& arguments) {
    std::string errFile = testing::TempDir() + "trackmend-cli-stderr";
    std::string command = std::string(TRACKMEND_CLI) + " " + arguments + " 2>" + errFile;
    CliRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    FILE* err = fopen(errFile.c_str(), "r");
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, err)) > 0;) run.err.append(buffer, got);
    fclose(err);
    return run;
}

}  // namespace

TEST(Cli, ShowPrintsTheSpecificationWithPlainLineEnds) {
    const std::string bikini =
        "    --------------------- Specifications ---------------------\n"
        "Game Title:\tBikini Girls (U)\n"
        "Total Image Size:\t9,205,760 bytes (ISO/2048+WAV)\n"
        "Total Track Files:\t1\n"
        "\n"
        "Track-01.iso\t9,205,760 bytes\n";
    for (const char* title : {"26", "'Bikini Girls (U)'", "bikini"}) {
        CliRun run = trackmend(std::string("show ") + title);
        EXPECT_EQ(run.exitCode, 0) << title;
        EXPECT_EQ(run.out, bikini) << title;
        EXPECT_EQ(run.err, "");
    }
}

TEST(Cli, TitlesAreShownInUtf8) {
    CliRun run = trackmend("show 'Fausset'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Game Title:\tFausset\xC3\xA9 Amour (J)\n"), std::string::npos) << run.out;

    run = trackmend("titles 'ranma \xC2\xBD'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Ranma \xC2\xBD"), std::string::npos) << run.out;
}

TEST(Cli, TitlesListsRowsWithCountsAndTotalsFilteredWithoutCase) {
    CliRun all = trackmend("titles");
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 501);
    EXPECT_EQ(all.out.substr(0, all.out.find('\n') + 1),
              "  0  28 tracks  626,811,128 bytes  1552 Tenka Tairan (J)\n");

    CliRun some = trackmend("titles IMPLODE");
    EXPECT_EQ(some.exitCode, 0);
    EXPECT_EQ(some.out, "173  10 tracks  299,977,292 bytes  Implode (U)\n");

    CliRun none = trackmend("titles 'no such game'");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "trackmend titles: no title holds 'no such game'\n");
}

TEST(Cli, AmbiguousOrUnknownTitlesAndBadArgumentsExitWithTwo) {
    CliRun several = trackmend("show 'Zero Wing'");
    EXPECT_EQ(several.exitCode, 0);  // an exact title wins over the titles that hold it

    CliRun ambiguous = trackmend("show ranma");
    EXPECT_EQ(ambiguous.exitCode, 2);
    EXPECT_EQ(ambiguous.out, "");
    EXPECT_NE(ambiguous.err.find("titles match 'ranma'; name one of them:\n"), std::string::npos);
    EXPECT_NE(ambiguous.err.find("Ranma"), std::string::npos);

    struct Case {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"show 'no such game'", "trackmend show: no title matches 'no such game' (see 'trackmend titles')\n"},
        {"show 501", "trackmend show: no title matches '501' (see 'trackmend titles')\n"},
        {"show", "trackmend show: expected one TITLE (see 'trackmend show --help')\n"},
        {"frobnicate", "trackmend: unknown command 'frobnicate' (see 'trackmend --help')\n"},
        {"titles --bogus", "trackmend titles: bad option or missing value '--bogus' (see 'trackmend titles --help')\n"},
        {"titles a b", "trackmend titles: too many arguments (see 'trackmend titles --help')\n"},
    };
    for (const Case& c : cases) {
        CliRun run = trackmend(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_EQ(run.err, c.error) << c.arguments;
    }
    EXPECT_EQ(trackmend("").exitCode, 2);
}

TEST(Cli, HelpDescribesCommandsAndExitCodes) {
    CliRun run = trackmend("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* part : {"titles [TEXT]", "show TITLE", "Exit codes:"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
    for (const char* command : {"titles", "show"}) {
        CliRun own = trackmend(std::string(command) + " --help");
        EXPECT_EQ(own.exitCode, 0);
        EXPECT_EQ(own.out.find(std::string("Usage: trackmend ") + command), 0u) << command;
    }
}

namespace {

// A folder of sparse files of the given names and sizes, removed afterwards.
struct SetFolder {
    explicit SetFolder(const std::vector<std::pair<std::string, uint64_t>>& files) {
        char pattern[] = "/tmp/trackmend-cli-XXXXXX";
        path = mkdtemp(pattern);
        for (const auto& file : files) {
            FILE* out = fopen((path + "/" + file.first).c_str(), "w");
            fclose(out);
            EXPECT_EQ(truncate((path + "/" + file.first).c_str(), static_cast<off_t>(file.second)), 0);
        }
    }
    ~SetFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

}  // namespace

TEST(Cli, CheckExitCodesTellTheOutcome) {
    SetFolder right({{"Bikini.iso", 9205760}});
    SetFolder wrong({{"Bikini.iso", 9205760 - 2048}});
    SetFolder unfit({{"Track-01.iso", 2048}, {"Track-02.wav", 44}});
    SetFolder noIso({{"Track-01.wav", 44}});
    struct Case {
        std::string arguments;
        int exitCode;
        const char* start;
    } cases[] = {
        {"check 26 " + right.path, 0, "Working Folder: "},
        {"check 26 " + right.path + "/Bikini.iso", 0, "Working Folder: "},
        {"check bikini " + wrong.path, 1, "Working Folder: "},
        {"check 26 " + unfit.path, 3, "Warning: More track files"},
        {"check 173 " + unfit.path + "/Track-02.wav", 3, "Warning: Less track files"},
        {"check 26 " + noIso.path, 2, "Error: Wildcard search for *.ISO file(s) in the selected folder failed : "},
    };
    for (const Case& c : cases) {
        CliRun run = trackmend(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.out.find(c.start), 0u) << c.arguments << "\n" << run.out;
        EXPECT_EQ(run.out.find('\r'), std::string::npos);
    }
    CliRun run = trackmend("check 26 " + right.path);
    EXPECT_EQ(run.out, "Working Folder: " + right.path +
                           "/\n\nFile:\t\tBikini.iso\nCurrent Size:\t9,205,760 bytes\nVerified Size:\t9,205,760 bytes\n"
                           "Size Match:\tOK\n\nTotal Track Files Analyzed:\t1\nTotal Image Size Computed:\t9,205,760 bytes\n"
                           "Total Verified Image Size:\t9,205,760 bytes\n\nNo size-mismatch errors were detected. Your "
                           "image's TOC is already valid...\n");
}

TEST(Cli, CheckRefusesMissingPathsAndArguments) {
    struct Case {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"check 26 /nonexistent/set", "trackmend check: cannot use '/nonexistent/set': No such file or directory\n"},
        {"check 26", "trackmend check: expected TITLE and PATH (see 'trackmend check --help')\n"},
        {"check 'no such game' /tmp", "trackmend check: no title matches 'no such game' (see 'trackmend titles')\n"},
    };
    for (const Case& c : cases) {
        CliRun run = trackmend(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "");
    }
    CliRun help = trackmend("check --help");
    EXPECT_NE(help.out.find("  3  the files do not fit the title"), std::string::npos);
}
