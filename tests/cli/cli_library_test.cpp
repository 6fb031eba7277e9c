// Identification from the files alone, and check and repair over a library,
// read as a script reads them: JSON parsed, exit codes, and the sets left
// alone compared byte for byte and time stamp for time stamp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_support.h"

namespace {

// A title's set, each audio track off by a few hundred samples as a decoder
// leaves it, the data tracks exact.
void writeDamagedSet(const std::string& folder, int row, std::string* title = nullptr) {
    std::string name;
    std::vector<TableTrack> tracks = tableRow(row, &name);
    if (title != nullptr) *title = name;
    for (size_t k = 0; k < tracks.size(); ++k) {
        char file[32];
        std::snprintf(file, sizeof file, "/Track-%02zu.%s", k + 1, tracks[k].audio ? "wav" : "iso");
        int64_t delta = tracks[k].audio ? int64_t((k * 7919 + row) % 400 + 50) * 4 * (k % 2 ? 1 : -1) : 0;
        writeTrack(folder + file, tracks[k].audio, tracks[k].size + delta);
    }
}

bool namesRow(const nlohmann::json& match, int row) {
    if (match.at("row") == row) return true;
    for (const auto& equivalent : match.at("equivalents")) {
        if (equivalent.at("row") == row) return true;
    }
    return false;
}

// Size, time of change and first bytes of every file under a folder.
std::map<std::string, std::string> stateOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    FILE* list = popen(("find '" + folder + "' -type f -printf '%P %s %T@\\n'").c_str(), "r");
    char line[1024];
    while (std::fgets(line, sizeof line, list) != nullptr) files[line] = fileBytes(folder + "/" + std::string(line).substr(0, std::string(line).find(' ')), 64);
    pclose(list);
    return files;
}

}  // namespace

// A damaged copy of a title identifies as itself or its group of equivalent
// editions, best first, in JSON and exit code; only the two near pairs within
// the limit leave a choice. (Every title is identified in one process by the
// engine's test; these are the program's words for a few of each kind.)
TEST(Identify, TitlesIdentifyThemselves) {
    for (int row : {0, 26, 61, 173, 361, 362, 495, 496, 500}) {
        SCOPED_TRACE(row);
        SetFolder set({});
        writeDamagedSet(set.path, row);
        CliRun run = trackmend("identify --json " + set.path);
        nlohmann::json found = nlohmann::json::parse(run.out);
        ASSERT_FALSE(found.at("matches").empty()) << run.out;
        EXPECT_TRUE(namesRow(found.at("matches")[0], row)) << found.at("matches")[0].dump();
        bool nearPair = row == 361 || row == 362 || row == 495 || row == 496;
        EXPECT_EQ(run.exitCode, nearPair ? 1 : 0);
        EXPECT_EQ(found.at("result"), nearPair ? "ambiguous" : "identified");
        if (HasFailure()) break;
    }
}

TEST(Identify, NearPairsEquivalentsAndSetsThatFitNothing) {
    SetFolder near({});
    writeDamagedSet(near.path, 361);
    CliRun ambiguous = trackmend("identify --json " + near.path);
    EXPECT_EQ(ambiguous.exitCode, 1);
    nlohmann::json found = nlohmann::json::parse(ambiguous.out);
    EXPECT_EQ(found["matches"][0]["row"], 361);
    EXPECT_EQ(found["matches"][1]["row"], 362);
    EXPECT_EQ(found["matches"][1]["fits"], true);

    SetFolder editions({});
    writeDamagedSet(editions.path, 118);
    CliRun group = trackmend("identify " + editions.path);
    EXPECT_EQ(group.exitCode, 0);
    EXPECT_NE(group.out.find("  118  Fighting Street (J)  (fits: audio at most 0.01 s off)\n"
                             "       equivalent edition: 119  Fighting Street (U)\n"),
              std::string::npos)
        << group.out;

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, uint64_t>> files;
        std::string reason;
    } cases[] = {
        {"two data tracks", {{"Track-01.iso", 2048 * 400}, {"Track-02.iso", 2048 * 400}},
         "no title of 2 tracks has these kinds (D D)"},
        {"a data track three sectors long", {{"Bikini.iso", 9205760 + 2048 * 3}},
         "the nearest, Bikini Girls (U), is data off by 3 sector(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFolder set(c.files);
        CliRun run = trackmend("identify --json " + set.path);
        EXPECT_EQ(run.exitCode, 3);
        nlohmann::json none = nlohmann::json::parse(run.out);
        EXPECT_EQ(none["result"], "none");
        EXPECT_EQ(none["reason"], c.reason);
    }
    std::vector<std::pair<std::string, uint64_t>> hundred;
    for (int k = 0; k < 100; ++k) hundred.push_back({"Track-" + std::to_string(100 + k) + ".wav", 44});
    SetFolder tooMany(hundred);
    CliRun many = trackmend("identify " + tooMany.path);
    EXPECT_EQ(many.exitCode, 3);
    EXPECT_NE(many.out.find("Nothing fits: no title has 100 tracks.\n"), std::string::npos) << many.out;
}

// Without TITLE, repair identifies the set and goes on only when one title fits.
TEST(Identify, RepairWithoutTitleGoesOnOnlyForOneFit) {
    SetFolder set({});
    writeDamagedSet(set.path, 173);
    CliRun repaired = trackmend("repair " + set.path);
    EXPECT_EQ(repaired.exitCode, 0) << repaired.out;
    EXPECT_NE(repaired.out.find("Game Title:\tImplode (U)\n"), std::string::npos);

    SetFolder near({});
    writeDamagedSet(near.path, 495);
    std::map<std::string, std::string> before = stateOf(near.path);
    CliRun refused = trackmend("repair " + near.path);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("several titles fit the set; nothing was changed. Name the title"), std::string::npos);
    EXPECT_EQ(stateOf(near.path), before);
}

TEST(Library, EverySetIsIdentifiedAndCheckedOrRepairedAndTheRestLeftAlone) {
    SetFolder root({});
    auto make = [&](const std::string& relative) {
        std::system(("mkdir -p '" + root.path + "/" + relative + "'").c_str());
        return root.path + "/" + relative;
    };
    std::string exact = make("exact/nested/Implode");
    std::string title;
    std::vector<TableTrack> implode = tableRow(173, &title);
    for (size_t k = 0; k < implode.size(); ++k) {
        char file[32];
        std::snprintf(file, sizeof file, "/Track-%02zu.%s", k + 1, implode[k].audio ? "wav" : "iso");
        writeTrack(exact + file, implode[k].audio, implode[k].size);
    }
    std::string damaged = make("damaged sets/Fighting Street (USA) [ISO+WAV]");
    writeDamagedSet(damaged, 118);
    std::string unknown = make("unknown");
    writeTrack(unknown + "/a.iso", false, 2048 * 400);
    writeTrack(unknown + "/b.iso", false, 2048 * 400);
    std::string unfit = make("unfit");
    writeTrack(unfit + "/Bikini.iso", false, 9205760 + 2048 * 3);
    std::string ambiguous = make("ambiguous");
    writeDamagedSet(ambiguous, 361);
    make("no sets here");

    CliRun checked = trackmend("check --library " + root.path + " --json");
    EXPECT_EQ(checked.exitCode, 1);
    nlohmann::json report = nlohmann::json::parse(checked.out);
    // Printed set by set, it is the document printed whole, byte for byte;
    // so is a library without sets.
    EXPECT_EQ(checked.out, report.dump(2) + "\n");
    CliRun none = trackmend("check --library " + root.path + "/no\\ sets\\ here --json");
    EXPECT_EQ(none.out, nlohmann::json::parse(none.out).dump(2) + "\n");
    EXPECT_EQ(nlohmann::json::parse(none.out)["sets"].size(), 0u);
    std::map<std::string, std::string> statuses;
    for (const auto& set : report["sets"]) statuses[set["folder"]] = set["status"];
    EXPECT_EQ(statuses, (std::map<std::string, std::string>{{ambiguous + "/", "ambiguous"},
                                                            {damaged + "/", "needs-repair"},
                                                            {exact + "/", "exact"},
                                                            {unfit + "/", "unfit"},
                                                            {unknown + "/", "unknown"}}));
    for (const auto& set : report["sets"]) {
        if (set["status"] != "needs-repair") continue;
        EXPECT_EQ(set["row"], 119);  // the folder's name says USA
        EXPECT_EQ(set["title"], "Fighting Street (U)");
        std::map<std::string, int> sizes;
        for (const auto& track : set["tracks"]) ++sizes[track["status"]];
        EXPECT_EQ(set["tracks"].size(), 26u);
        EXPECT_GT(sizes["smaller"], 0);
        EXPECT_GT(sizes["larger"], 0);
    }
    EXPECT_EQ(report["summary"]["needs-repair"], 1);
    // One folder has one status and one exit code, alone and as a library.
    for (const std::string& folder : {ambiguous, damaged, exact, unfit, unknown}) {
        SCOPED_TRACE(folder);
        CliRun alone = trackmend("check --json '" + folder + "'"), library = trackmend("check --library '" + folder + "' --json");
        EXPECT_EQ(alone.exitCode, library.exitCode);
        EXPECT_EQ(nlohmann::json::parse(alone.out)["status"], nlohmann::json::parse(library.out)["sets"][0]["status"]);
    }

    std::map<std::string, std::string> leftAlone = stateOf(root.path + "/unknown");
    auto unfitBefore = stateOf(unfit), ambiguousBefore = stateOf(ambiguous);
    CliRun repaired = trackmend("repair --library " + root.path);
    // The ambiguous set is heard first, as alone: several titles fit.
    EXPECT_EQ(repaired.exitCode, 1) << repaired.out;
    EXPECT_NE(repaired.out.find("repaired\tFighting Street (U)\t" + damaged + "/\t"), std::string::npos) << repaired.out;
    EXPECT_NE(repaired.out.find("5 set(s): 1 ambiguous 1 exact 1 repaired 1 unfit 1 unknown\n"), std::string::npos)
        << repaired.out;
    EXPECT_EQ(stateOf(root.path + "/unknown"), leftAlone);
    EXPECT_EQ(stateOf(unfit), unfitBefore);
    EXPECT_EQ(stateOf(ambiguous), ambiguousBefore);
    EXPECT_EQ(trackmend("check --library " + root.path + "/damaged\\ sets").exitCode, 0);
}

// --json gives one document with stable keys, titles in UTF-8.
TEST(Json, TitlesShowCheckAndRepairAsScriptsReadThem) {
    nlohmann::json titles = nlohmann::json::parse(trackmend("titles --json 1552").out);
    EXPECT_EQ(titles["titles"].size(), 1u);
    EXPECT_EQ(titles["titles"][0]["row"], 0);
    EXPECT_EQ(titles["titles"][0]["size"], 626811128);
    EXPECT_EQ(titles["titles"][0]["tracks"].size(), 28u);
    nlohmann::json accented = nlohmann::json::parse(trackmend("titles --json").out);
    std::string all = accented.dump();
    EXPECT_NE(all.find("\xC3\xA9"), std::string::npos);  // é in UTF-8

    nlohmann::json shown = nlohmann::json::parse(trackmend("show 26 --json").out);
    const char* bikini = R"json({"row": 26, "title": "Bikini Girls (U)", "size": 9205760,
        "tracks": [{"number": 1, "kind": "data", "file": "Track-01.iso", "size": 9205760}],
        "redump": [{"name": "Bikini Girls (USA)", "track": 1, "pregap": 0, "size": 10572240,
                    "crc32": "de8b73d5", "sha1": "2262691e91f16049261340f96a914e54784b944a",
                    "everyTrack": true}]})json";
    EXPECT_EQ(shown, nlohmann::json::parse(bikini));
    // A disc whose audio tracks redump's list of every track lacks.
    nlohmann::json develo = nlohmann::json::parse(trackmend("show 82 --json").out);
    EXPECT_EQ(develo["redump"][0]["everyTrack"], false);

    SetFolder set({{"Bikini.iso", 9205760 - 2048}});
    CliRun checked = trackmend("check 26 --json " + set.path);
    EXPECT_EQ(checked.exitCode, 1);
    nlohmann::json check = nlohmann::json::parse(checked.out);
    EXPECT_EQ(check["folder"], set.path + "/");
    EXPECT_EQ(check["row"], 26);
    EXPECT_EQ(check["title"], "Bikini Girls (U)");
    EXPECT_EQ(check["status"], "needs-repair");
    const char* tracks = R"json([{"name": "Bikini.iso", "size": 9203712, "expected": 9205760, "status": "smaller"}])json";
    EXPECT_EQ(check["tracks"], nlohmann::json::parse(tracks));
    CliRun repaired = trackmend("repair 26 --json " + set.path);
    EXPECT_EQ(repaired.exitCode, 0);
    nlohmann::json repair = nlohmann::json::parse(repaired.out);
    EXPECT_EQ(repair["status"], "repaired");
    EXPECT_NE(repair["report"].get<std::string>().find("Action:\tEnlarged the file size by 2,048 bytes."),
              std::string::npos);
    const char* done = R"json([{"name": "Bikini.iso", "size": 9203712, "expected": 9205760, "status": "smaller",
        "action": "enlarged"}])json";
    EXPECT_EQ(repair["tracks"], nlohmann::json::parse(done));
    nlohmann::json again = nlohmann::json::parse(trackmend("repair 26 --json " + set.path).out);
    EXPECT_EQ(again["tracks"][0]["action"], "none");
    EXPECT_EQ(again["detail"], "every size right; sheet written");
}

// A folder the walk cannot read, one nested deeper than a path can reach,
// and one whose name holds a TAB: each is a line of its own, counts in the
// summary, and makes the exit code say so; the other sets' lines stay whole.
TEST(Library, FoldersThatCannotBeReadAreReportedNotSkipped) {
    SetFolder root({});
    std::system(("chmod 755 " + root.path).c_str());
    auto make = [&](const std::string& relative) {
        std::string path = root.path + "/" + relative;
        std::system(("mkdir -p '" + path + "' && chmod 755 '" + path + "'").c_str());
        return path;
    };
    writeDamagedSet(make("locked/inner"), 33);
    std::system(("chmod 000 " + root.path + "/locked").c_str());
    std::string tabbed = make("tab\there");
    writeDamagedSet(tabbed, 33);
    std::string deep = "deep";
    while (root.path.size() + deep.size() < 300) deep += "/nested-folder";
    writeDamagedSet(make(deep), 33);
    std::system(("chmod -R a+rX '" + tabbed + "' " + root.path + "/deep").c_str());
    // Root reads every folder whatever its mode: the walk runs as nobody then.
    std::string user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";

    CliRun text = trackmendAs(user, "check --library " + root.path);
    std::system(("chmod 755 " + root.path + "/locked").c_str());
    EXPECT_EQ(text.exitCode, 1) << text.out;
    EXPECT_NE(text.out.find("unreadable\t-\t" + root.path + "/locked/\tPermission denied\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\tits path is longer than 259 characters\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("needs-repair\tBomberman '94 Taikenban (J)\t" + root.path + "/tab\\there/\t"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("3 set(s): 1 needs-repair 2 unreadable\n"), std::string::npos) << text.out;
}

// Names holding a line feed, ESC or a TAB (a set's folder, a track's file,
// the folder written into) stay on the one line of their set as escapes:
// every line keeps its four fields, and no control character but the line
// ends reaches the terminal, from a library run or a set's report.
TEST(Library, ControlCharactersInNamesStayEscapesOnTheirLine) {
    SetFolder root({});
    const std::string esc = root.path + "/esc\x1B[2J", feed = root.path + "/line\nfeed", tab = root.path + "/tab\there";
    for (const std::string& folder : {esc, feed, tab, root.path + "/flac"}) ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    writeTrack(esc + "/Bikini.iso", false, 9205760);
    writeTrack(feed + "/Track-01.wav", true, 7077212);
    writeTrack(feed + "/Track-02.iso", false, 636928);
    writeTrack(tab + "/Hawaii.iso", false, 2406400);
    writeTrack(root.path + "/flac/Track-01\x1B.flac", false, 5000);
    writeTrack(root.path + "/flac/Track-02\x1B.iso", false, 866304);
    std::string out = root.path + "/out\nput\x1B[1m";
    auto shown = [](const std::string& path) {
        std::string safe;
        for (char c : path) {
            safe += c == '\n'     ? std::string("\\n")
                    : c == '\t'   ? std::string("\\t")
                    : c == '\x1B' ? std::string("\\x1B")
                                  : std::string(1, c);
        }
        return safe;
    };
    CliRun check = trackmend("check --library '" + root.path + "'");
    CliRun exported = trackmend("export --library '" + root.path + "' --out '" + out + "'");
    CliRun single = trackmend("check '" + esc + "'");
    CliRun refused = trackmend("check --library '" + esc + "/Bikini.iso'");
    EXPECT_EQ(check.out, "exact\tBikini Girls (U)\t" + shown(esc) + "/\tevery size right\n"
                         "undecodable\tDeden no Den (J)\t" + root.path + "/flac/\t'Track-01\\x1B.flac' cannot be "
                         "decoded: it is no FLAC file\n"
                         "exact\tBomberman '94 Taikenban (J)\t" + shown(feed) + "/\tevery size right\n"
                         "exact\tHawiian Island Girls (U)\t" + shown(tab) + "/\tevery size right\n"
                         "4 set(s): 3 exact 1 undecodable\n");
    EXPECT_NE(exported.out.find("exported\tBikini Girls (U)\t" + shown(esc) + "/\tto " + shown(out) + "/\n"),
              std::string::npos)
        << exported.out;
    EXPECT_NE(single.out.find("Working Folder: " + shown(esc) + "/\n"), std::string::npos) << single.out;
    for (const CliRun* run : {&check, &exported, &single, &refused}) {
        for (const std::string* text : {&run->out, &run->err}) {
            for (char c : *text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') << *text;
        }
    }
    EXPECT_EQ(refused.exitCode, 2);
    std::string said = "trackmend check: --library takes a folder, and '" + shown(esc) + "/Bikini.iso' is none";
    EXPECT_EQ(refused.err.rfind(said, 0), 0u) << refused.err;
}

// Two sets of one ISO and one FLAC track each, of two titles: each is
// checked by its own files, in one run as alone, its FLAC to be decoded.
TEST(Library, CompressedTracksOfSeveralSetsAreEachTheirOwn) {
    SetFolder root({});
    for (int row : {33, 77}) {
        std::string title, folder = root.path + "/" + std::to_string(row);
        std::vector<TableTrack> tracks = tableRow(row, &title);
        std::system(("mkdir " + folder).c_str());
        writeTrack(folder + "/Track-01.wav", true, tracks[0].size);
        writeTrack(folder + "/Track-02.iso", false, tracks[1].size);
        ASSERT_EQ(std::system(("flac -s --delete-input-file " + folder + "/Track-01.wav").c_str()), 0);
        EXPECT_EQ(trackmend("check " + folder).exitCode, 1);
    }
    CliRun both = trackmend("check --library " + root.path);
    EXPECT_EQ(both.exitCode, 1) << both.out;
    EXPECT_NE(both.out.find("2 set(s): 2 needs-decoding\n"), std::string::npos) << both.out;
}

// On a terminal, a library run counts the sets on standard error as it comes
// to them, naming its work, each count going back to the line's start so
// that a set's line writes over it, and blanks the count at the end.
TEST(Library, AProgressLineOnATerminalCountsTheSets) {
    SetFolder root({});
    for (const char* folder : {"/one", "/two"}) {
        ASSERT_EQ(std::system(("mkdir " + root.path + folder).c_str()), 0);
        writeDamagedSet(root.path + folder, 33);
    }
    std::string log = root.path + "/terminal.log";
    // The repair last: the others find the sets as they were made.
    for (std::string work : {"check Checking", "verify Verifying", "repair Repairing"}) {
        std::string command = work.substr(0, work.find(' ')), word = work.substr(work.find(' ') + 1);
        std::system(("script -qec '" + std::string(TRACKMEND_CLI) + " " + command + " --library " + root.path +
                     " >/dev/null' " + log)
                        .c_str());
        std::string screen = fileBytes(log);
        // A repair's own line for each track comes between the sets' counts.
        size_t first = screen.find(word + " set 1\r"), second = screen.find(word + " set 2\r", first);
        EXPECT_NE(first, std::string::npos) << screen;
        EXPECT_NE(second, std::string::npos) << screen;
        EXPECT_NE(screen.find(std::string(word.size() + 6, ' ') + "\r", second), std::string::npos) << screen;
    }
}

// An export's progress line adds the bytes written so far, as each set ends.
TEST(Library, AnExportsProgressLineCountsTheBytesWritten) {
    SetFolder root({});
    ASSERT_EQ(std::system(("mkdir " + root.path + "/a " + root.path + "/b").c_str()), 0);
    writeTrack(root.path + "/a/Bikini.iso", false, 9205760);
    writeDamagedSet(root.path + "/b", 33);
    std::string log = root.path + "/terminal.log", out = root.path + "/out";
    std::system(("script -qec '" + std::string(TRACKMEND_CLI) + " export --library " + root.path + "/a --out " + out +
                 " >/dev/null' " + log)
                    .c_str());
    std::string bin = out + "/Bikini Girls (USA) (Unl).bin", cue = out + "/Bikini Girls (USA) (Unl).cue";
    std::string screen = fileBytes(log);
    // The count as the set begins, its bytes once it has ended, then blanks
    // as long as the longest.
    std::string ended = "Exporting set 1, 10,572,330 bytes written";
    EXPECT_NE(screen.find("Exporting set 1\r" + ended + "\r" + std::string(ended.size(), ' ') + "\r"), std::string::npos)
        << screen;
    std::system(("script -qec '" + std::string(TRACKMEND_CLI) + " export --library " + root.path + " --out " + out +
                 " --force >/dev/null' " + log)
                    .c_str());
    screen = fileBytes(log);
    struct stat binStatus, cueStatus;
    ASSERT_EQ(stat(bin.c_str(), &binStatus), 0);
    ASSERT_EQ(stat(cue.c_str(), &cueStatus), 0);
    // Grouped by threes, as the program writes numbers.
    std::string grouped = std::to_string(binStatus.st_size + cueStatus.st_size);
    for (size_t at = grouped.size(); at > 3; at -= 3) grouped.insert(at - 3, ",");
    // Sets exported side by side: the second may begin before the first ends.
    EXPECT_NE(screen.find("Exporting set 1\r"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\rExporting set 2, " + grouped + " bytes written\r"), std::string::npos) << screen;
}

// export --library --repair repairs a set first as repair --library would,
// to the limit it is given, and says per set what the repair did to each
// track: a set further off than the limit fits no title and is left as it
// was; within it the set is repaired and then exported.
TEST(Library, AnExportsRepairTakesTheLimitAndSaysWhatItDid) {
    SetFolder root({});
    ASSERT_EQ(std::system(("mkdir " + root.path + "/short").c_str()), 0);
    std::string title;
    std::vector<TableTrack> tracks = tableRow(33, &title);
    std::string wave = root.path + "/short/Track-01.wav";
    writeTrack(wave, true, tracks[0].size - 2 * 176400);  // two seconds short
    writeTrack(root.path + "/short/Track-02.iso", false, tracks[1].size);
    std::string out = root.path + "/out", export_ = "export --library " + root.path + "/short --out " + out +
                                                       " --repair --json --limit ";
    nlohmann::json refused = nlohmann::json::parse(trackmend(export_ + "1").out)["sets"][0];
    EXPECT_EQ(refused["status"], "unfit") << refused;
    EXPECT_EQ(refused["detail"], "the nearest, " + title + ", is too far: audio at most 2.00 s off");
    EXPECT_EQ(fileBytes(wave).size(), tracks[0].size - 2 * 176400);
    CliRun done = trackmend(export_ + "3");
    EXPECT_EQ(done.exitCode, 0) << done.out;
    nlohmann::json exported = nlohmann::json::parse(done.out)["sets"][0];
    EXPECT_EQ(exported["status"], "exported") << exported;
    EXPECT_EQ(exported["detail"], "to " + out + "/; repaired first: 1 of 2 tracks brought to size");
    EXPECT_EQ(exported["tracks"][0]["action"], "enlarged");
    EXPECT_EQ(exported["tracks"][1]["action"], "none");
    EXPECT_EQ(trackmend("export --library " + root.path + " --out " + out + " --limit 3").exitCode, 2)
        << "--limit goes with --repair";
}
