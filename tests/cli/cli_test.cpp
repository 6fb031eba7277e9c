// Runs the real command-line program and checks what a user or a script sees.
#include "cli/cli_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>


TEST(Cli, ShowPrintsTheSpecificationWithPlainLineEnds) {
    const std::string bikini =
        "    --------------------- Specifications ---------------------\n"
        "Game Title:\tBikini Girls (U)\n"
        "Total Image Size:\t9,205,760 bytes (ISO/2048+WAV)\n"
        "Total Track Files:\t1\n"
        "\n"
        "Track-01.iso\t9,205,760 bytes\n"
        "Redump:\tBikini Girls (USA)\n";
    for (const char* title : {"26", "'Bikini Girls (U)'", "bikini"}) {
        CliRun run = trackmend(std::string("show ") + title);
        EXPECT_EQ(run.exitCode, 0) << title;
        EXPECT_EQ(run.out, bikini) << title;
        EXPECT_EQ(run.err, "");
    }
    // The built-in data says which discs it holds the audio tracks of.
    CliRun develo = trackmend("show 82");
    EXPECT_EQ(develo.out.substr(develo.out.find("Redump:")),
              "Redump:\tDevelo - Starter Kit - BASIC-hen (Japan) (its data track's checksums alone: redump's list of "
              "every track lacks the disc)\n");
}

// A dump that several titles fit alike is listed under each, saying so; a
// disc that only redump's list of 2020 has says that its DAT lacks it.
TEST(Cli, ShowSaysWhatADumpIsOfTheTitle) {
    struct Case {
        const char* title;
        const char* ending;
    } cases[] = {
        {"292",
         "Redump:\tPC Engine Hyper Catalog CD-ROM 6 - 1994 Summer (Japan) (Disc B)\n"
         "Redump:\tPC Engine Hyper Catalog CD-ROM - 1994 Summer (Japan) (Disc B) (fits titles 286 and 292 alike: its "
         "data track's checksums alone)\n"},
        {"286", "bytes\nRedump:\tPC Engine Hyper Catalog CD-ROM - 1994 Summer (Japan) (Disc B) (fits titles 286 and 292 "
                "alike: its data track's checksums alone)\n"},
        {"33", "bytes\nRedump:\tBomberman '94 (Japan) (Sample) (redump's list of 2020 alone: its DAT has no such disc)\n"},
    };
    for (const Case& c : cases) {
        CliRun run = trackmend(std::string("show ") + c.title);
        std::string ending = c.ending;
        EXPECT_EQ(run.exitCode, 0) << c.title;
        ASSERT_GE(run.out.size(), ending.size()) << c.title;
        EXPECT_EQ(run.out.substr(run.out.size() - ending.size()), ending) << c.title;
    }
    nlohmann::json tokimeki = nlohmann::json::parse(trackmend("show 450 --json").out)["redump"];
    ASSERT_EQ(tokimeki.size(), 1u);
    EXPECT_EQ(tokimeki[0]["fits"], nlohmann::json::parse("[449, 450, 451, 452, 453, 454]"));
    EXPECT_EQ(nlohmann::json::parse(trackmend("show 33 --json").out)["redump"][0]["inDat"], false);
}

TEST(Cli, TitlesAreShownInUtf8) {
    // The search text is plain ASCII and stops before the accented letter, so this tests the
    // output's encoding alone.
    CliRun run = trackmend("show 'Fausset'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Game Title:\tFausset\xC3\xA9 Amour (J)\n"), std::string::npos) << run.out;

    // Here the argument itself holds a two-byte UTF-8 character, and in lower case, so the filter
    // has to match such text as well as print it.
    run = trackmend("titles 'ranma \xC2\xBD'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Ranma \xC2\xBD"), std::string::npos) << run.out;
}

TEST(Cli, TitlesListsRowsWithCountsAndTotalsFilteredWithoutCase) {
    CliRun all = trackmend("titles");
    EXPECT_EQ(all.exitCode, 0);
    // One line for each title, rows 0 to 500. The same count makes 501 the first row number that
    // show must refuse further down.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 501);
    // Row numbers are padded to three places: row 0 starts with two spaces, while row 173 below
    // starts at the margin.
    EXPECT_EQ(all.out.substr(0, all.out.find('\n') + 1),
              "  0  28 tracks  626,811,128 bytes  1552 Tenka Tairan (J)\n");

    CliRun some = trackmend("titles IMPLODE");
    EXPECT_EQ(some.exitCode, 0);
    EXPECT_EQ(some.out, "173  10 tracks  299,977,292 bytes  Implode (U)\n");

    CliRun none = trackmend("titles 'no such game'");
    // A filter that finds nothing exits with 1, unlike show, where a title that matches nothing is
    // a bad argument and exits with 2.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "trackmend titles: no title holds 'no such game'\n");
}

TEST(Cli, AmbiguousOrUnknownTitlesAndBadArgumentsExitWithTwo) {
    CliRun several = trackmend("show 'Zero Wing'");
    EXPECT_EQ(several.exitCode, 0);  // an exact title wins over the titles that hold it

    // Nothing may reach standard output when the title is not settled, so that a script cannot
    // take the list of candidates for a specification. The list goes to standard error, and only
    // parts of it are compared.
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
    // Errors are compared whole, because the prefix differs: it names the command once one is
    // recognised, and just the program for an unknown command.
    for (const Case& c : cases) {
        CliRun run = trackmend(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_EQ(run.err, c.error) << c.arguments;
    }
    // No command at all is a usage error too, not a request for help.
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
        // Position 0 means that the help begins with the command's own usage line; finding it
        // further down would not do.
        EXPECT_EQ(own.out.find(std::string("Usage: trackmend ") + command), 0u) << command;
    }
}

TEST(Cli, CheckExitCodesTellTheOutcome) {
    SetFolder right({{"Bikini.iso", 9205760}});
    SetFolder wrong({{"Bikini.iso", 9205760 - 2048}});
    // One folder serves two cases: its two files are too many for title 26, which has one track,
    // and too few for title 173, which has ten.
    SetFolder unfit({{"Track-01.iso", 2048}, {"Track-02.wav", 44}});
    // A folder that holds files but no track is a PATH that cannot be used, so it gives 2 and not
    // the 3 of a set that does not fit.
    SetFolder noTracks({{"notes.txt", 44}});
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
        {"check 26 " + noTracks.path, 2, "Error: Wildcard search for *.ISO file(s) in the selected folder failed : "},
    };
    // Only the start of the report is compared here, and on standard output: the warnings and the
    // wildcard error are part of the report, not of standard error.
    for (const Case& c : cases) {
        CliRun run = trackmend(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.out.find(c.start), 0u) << c.arguments << "\n" << run.out;
        EXPECT_EQ(run.out.find('\r'), std::string::npos);
    }
    // What to do next is said in the command line's words.
    EXPECT_NE(trackmend("check bikini " + wrong.path)
                  .out.find("Total Size Errors Detected:\t1 (Use Repair!!)\n\nYour image is unstable and needs "
                            "repairing! 'trackmend repair' with the same title and\nfolder begins the salvaging "
                            "process. But before that, be sure the track files are listed\nin the order you intended "
                            "and/or believe to be correct. If not, simply rename them using a\nstrict naming "
                            "convention such as Track-01.wav, Track-02.iso, etc. then check again. Good luck!\n"),
              std::string::npos);
    CliRun run = trackmend("check 26 " + right.path);
    EXPECT_EQ(run.out, "Working Folder: " + right.path +
                           "/\n\nFile:\t\tBikini.iso\nCurrent Size:\t9,205,760 bytes\nVerified Size:\t9,205,760 bytes\n"
                           "Size Match:\tOK\n\nTotal Track Files Analyzed:\t1\nTotal Image Size Computed:\t9,205,760 bytes\n"
                           "Total Verified Image Size:\t9,205,760 bytes\n\nNo size-mismatch errors were detected. Your "
                           "image's TOC is already valid...\n");
}

// A set's folder that cannot be listed is a PATH that cannot be used, for
// check and repair alike, with or without TITLE: no advice to name a title.
TEST(Cli, AFolderThatCannotBeListedExitsWithTwo) {
    SetFolder locked({{"Bikini.iso", 9205760}});
    // With mode 711, users other than the owner may pass through the folder but not list it, so
    // the path itself is found and the listing is what fails.
    std::system(("chmod 711 " + locked.path).c_str());
    // Root lists every folder whatever its mode: the program runs as nobody then.
    std::string user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    for (const char* command : {"check 26 ", "repair 26 ", "check ", "repair "}) {
        CliRun run = trackmendAs(user, command + locked.path);
        EXPECT_EQ(run.exitCode, 2) << command << run.out << run.err;
        EXPECT_EQ(run.err.find("Name the title"), std::string::npos) << command << run.err;
    }
    std::system(("chmod 755 " + locked.path).c_str());
}

TEST(Cli, CheckRefusesMissingPathsAndArguments) {
    // A lone argument is read as PATH, which is why 'check 26' complains of a missing file called
    // 26. In the last case /tmp exists, so the title is the one thing left to refuse.
    struct Case {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"check 26 /nonexistent/set", "trackmend check: cannot use '/nonexistent/set': No such file or directory\n"},
        {"check 26", "trackmend check: cannot use '26': No such file or directory\n"},
        {"check", "trackmend check: expected [TITLE] PATH (see 'trackmend check --help')\n"},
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


TEST(Cli, RepairBringsDamagedSetsOfRealTitlesToTheirTableSizes) {
    // The row is looked up in the table instead of being fixed here. If no title had 99 tracks it
    // would stay -1, tableRow would return nothing, and the check for empty tracks below would
    // fail the test.
    int ninetyNine = -1;
    for (int row = 0; row < 501 && ninetyNine < 0; ++row) {
        std::string ignored;
        if (tableRow(row, &ignored).size() == 99) ninetyNine = row;
    }
    for (int row : {0, 26, 173, 500, ninetyNine}) {
        SCOPED_TRACE(row);
        std::string title;
        std::vector<TableTrack> tracks = tableRow(row, &title);
        ASSERT_FALSE(tracks.empty());
        SetFolder set({});
        std::string sheet;
        // Starting from the first track's own kind means track 1 counts as no change of kind, so
        // it gets no pregap from the general rule.
        bool previousAudio = tracks[0].audio;
        for (size_t k = 0; k < tracks.size(); ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "Track-%02zu.%s", k + 1, tracks[k].audio ? "wav" : "iso");
            // Decoded audio a few hundred to a few thousand samples off either
            // way; a data track a few sectors off.
            int64_t steps = static_cast<int64_t>((k * 7919 + row) % 2800) + 200;
            // Audio moves by 200 to 2999 samples of 4 bytes, data by 1 to 5 sectors. For row 173
            // and k = 1, (7919 + 173) % 2800 is 2492, so steps is 2692 and delta 10768 bytes; (1 +
            // 173) % 3 is 0, so the track ends up that much too short. Bytes added to a data track
            // are zeros, which repair cuts without --force.
            int64_t delta = tracks[k].audio ? steps * 4 : static_cast<int64_t>(k % 5 + 1) * 2048;
            if ((k + row) % 3 == 0) delta = -delta;
            // Every fourth track keeps its right size, so a longer set also holds tracks that
            // repair must leave alone.
            if (k % 4 == 3) delta = 0;
            writeTrack(set.path + "/" + name, tracks[k].audio, tracks[k].size + delta);
            // Builds the expected sheet from the table alone. A pregap appears where the kind
            // changes, 2 seconds going into audio and 3 going into data, and lines end in CR LF.
            // The sheet names the files as they are in the folder.
            sheet += std::string("FILE \"") + name + "\" " + (tracks[k].audio ? "WAVE" : "BINARY") + "\r\n  TRACK " +
                     (k < 9 ? "0" : "") + std::to_string(k + 1) + (tracks[k].audio ? " AUDIO" : " MODE1/2048") +
                     "\r\n" +
                     (k == 0 && row == 173          ? "    PREGAP 00:03:00\r\n"  // Implode's lead-in
                      : tracks[k].audio == previousAudio ? ""
                      : tracks[k].audio                ? "    PREGAP 00:02:00\r\n"
                                                       : "    PREGAP 00:03:00\r\n") +
                     "    INDEX 01 00:00:00\r\n";
            previousAudio = tracks[k].audio;
        }
        CliRun first = trackmend("repair " + std::to_string(row) + " " + set.path);
        EXPECT_EQ(first.exitCode, 0) << first.out;
        EXPECT_NE(first.out.find("\nSuccess! Your repaired image is now ready for testing!\nCUE sheet: " + set.path +
                                 "/" + title + ".cue\n"),
                  std::string::npos)
            << first.out;
        for (size_t k = 0; k < tracks.size(); ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "Track-%02zu.%s", k + 1, tracks[k].audio ? "wav" : "iso");
            struct stat info;
            ASSERT_EQ(stat((set.path + "/" + name).c_str(), &info), 0);
            EXPECT_EQ(static_cast<uint64_t>(info.st_size), tracks[k].size) << name;
            if (!tracks[k].audio) continue;
            std::string header = fileBytes(set.path + "/" + name, 44);
            // Right sizes are not enough, as the WAV header must follow them: a track of 2,751,884
            // bytes has to say 2,751,876 at offset 4 and 2,751,840 at offset 40.
            EXPECT_EQ(field(header, 4), tracks[k].size - 8) << name;
            EXPECT_EQ(field(header, 40), tracks[k].size - 44) << name;
        }
        // Read without a count, so the whole sheet is compared and anything after the last track
        // would show.
        EXPECT_EQ(fileBytes(set.path + "/" + title + ".cue"), sheet);

        // The second run names one track file instead of the folder and must still take in the
        // whole set. It now finds the sizes right, so it also proves that a repair can be
        // repeated.
        CliRun second = trackmend("repair " + std::to_string(row) + " " + set.path + "/Track-01." +
                                  (tracks[0].audio ? "wav" : "iso"));
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_NE(second.out.find("\nYour track files are already correctly sized. No changes were made.\n"),
                  std::string::npos);
        EXPECT_EQ(trackmend("check " + std::to_string(row) + " " + set.path).exitCode, 0);
    }
}

TEST(Cli, RepairExitCodesForFailuresUnfitSetsAndBadLimits) {
    SetFolder tooFar({{"Track-01.iso", 1470464}, {"Track-02.wav", 2751884 + 2352 * 400}});
    // The title's other eight tracks, right.
    const uint64_t rest[] = {38455244, 39062060, 39640652, 38455244, 39513644, 31714412, 35632844, 33280844};
    // The names run from Track-03 to Track-10, so the zero is dropped for the last one. With
    // 1,470,464 and 2,751,884 these sizes add up to the 299,977,292 bytes that titles lists for
    // row 173.
    for (int k = 0; k < 8; ++k) writeTrack(tooFar.path + "/Track-" + (k < 7 ? "0" : "") + std::to_string(k + 3) + ".wav", true, rest[k]);
    // Replaces the headerless file of zeros that SetFolder made with one that has a matching
    // header. It is 2352 * 400 = 940,800 bytes too long, about 5.3 seconds at 176,400 bytes a
    // second, which is why the advice below says 6.
    writeTrack(tooFar.path + "/Track-02.wav", true, 2751884 + 2352 * 400);
    CliRun failed = trackmend("repair 173 " + tooFar.path);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.out.find("Failure:\t1 error(s) occured!!\n"), std::string::npos);
    // The way to allow more is the command line's own, not the settings file's.
    EXPECT_NE(failed.out.find("But, if you really want to\n\tbypass the default limit at your own risk, run the repair "
                              "again with\n\t--limit 6 or more. HOWEVER, fair warning"),
              std::string::npos)
        << failed.out;
    // The same folder is used again: cutting the full 940,800 bytes now shows that the failed run
    // had left the track as it was.
    CliRun widened = trackmend("repair 173 " + tooFar.path + " --limit 6");
    EXPECT_EQ(widened.exitCode, 0) << widened.out;
    EXPECT_NE(widened.out.find("Action:\tReduced the file size by 940,800 bytes."), std::string::npos);

    SetFolder unfit({{"Track-1.iso", 2048}, {"Track-10.wav", 44}});
    EXPECT_EQ(trackmend("repair 26 " + unfit.path).exitCode, 3);
    // The values sit just outside the range at both ends, or are not whole numbers; '3s' must not
    // pass as 3. The folder does not fit title 26 and gave 3 above, so getting 2 here shows that
    // the limit is judged before the set.
    for (const char* limit : {"0", "-1", "abc", "24348", "3s"}) {
        CliRun run = trackmend("repair 26 " + unfit.path + " --limit " + limit);
        EXPECT_EQ(run.exitCode, 2) << limit;
        EXPECT_EQ(run.err, std::string("trackmend repair: --limit takes whole seconds from 1 to 24347, not '") + limit +
                               "' (see 'trackmend repair --help')\n");
    }
}
