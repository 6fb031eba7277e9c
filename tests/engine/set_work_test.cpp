// The engine's verdicts on whole sets, as records: an opened set's one
// status and findings (what its files hold decided before their sizes),
// each folder of a library's status, and the edition a folder's name
// chooses. Both programs turn these records into their words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/title_table.h"
#include "platform/text.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "support/wave_files.h"
#include "work/library_run.h"
#include "work/open_set.h"

namespace {

constexpr int kImplode = 173;  // data track 1, audio tracks 2 to 10
constexpr int kBomberman = 33;  // audio track 1, data track 2 of 636,928 bytes
// Three seconds of CD audio in bytes: 3 x 176400, where one second is 44100 samples of 4 bytes.
constexpr uint32_t kLimit = 529200;

// Track 2 of Implode written as a WAV file of header and then silence, file bytes in all.
void replaceTrackTwo(const TemporaryFolder& folder, const std::string& header, uint64_t bytes) {
    std::filesystem::remove(folder.file("Track-02.wav"));
    writeBytes(folder.file("Track-02.wav"), header + std::string(bytes - header.size(), '\0'));
}

// A header of CD audio whose data chunk of dataSize bytes stands behind a
// LIST chunk of 4 bytes, as ffmpeg writes one.
std::string headerBehindList(uint32_t dataSize) {
    std::string header = waveHeaderBytes(WaveFields{}, dataSize + 48, dataSize);
    return header.substr(0, 36) + "LIST" + std::string("\x04\0\0\0INFO", 8) + "data" + header.substr(40, 4);
}

std::string encoded(const char* name) { return readBytes(std::string(TRACKMEND_ENCODED) + kPathSeparator + name); }

// Bomberman '94 Taikenban (J) with its audio track as FLAC of bytes.
void writeFlacSet(const TemporaryFolder& folder, const std::string& bytes) {
    writeBytes(folder.file("Track-01.flac"), bytes);
    writeSizedFile(folder.file("Track-02.iso"), trackSize(kBomberman, 1));
}

}  // namespace

TEST(OpenSet, EachSetGetsOneStatusDecidedByWhatItsFilesHoldBeforeTheirSizes) {
    uint32_t two = trackSize(kImplode, 1);
    std::string flac = encoded("Track-01.flac");
    struct Case {
        const char* what;
        int row;
        std::function<void(const TemporaryFolder&)> arrange;
        SetStatus status;
        uint32_t wrongSizes, otherLayout, notCdAudio, compressed, undecodable;
        TrackState second;  // of the track the case is about (the second, or the first of Bomberman)
    } cases[] = {
        {"every file at its size", kImplode, [](const TemporaryFolder& f) { writeTitleSet(f, kImplode); },
         SetStatus::kExact, 0, 0, 0, 0, 0, TrackState::kOk},
        {"two files off", kImplode, [](const TemporaryFolder& f) { writeTitleSet(f, kImplode, {2048, 0, -2352}); },
         SetStatus::kNeedsRepair, 2, 0, 0, 0, 0, TrackState::kOk},
        {"a WAV file at its size with its audio behind a LIST chunk", kImplode,
         [two](const TemporaryFolder& f) {
             writeTitleSet(f, kImplode);
             replaceTrackTwo(f, headerBehindList(two - 44 - 12), two);
         },
         SetStatus::kLayout, 0, 1, 0, 0, 0, TrackState::kOtherLayout},
        {"the track's audio behind a LIST chunk, the file 12 bytes larger (ffmpeg's)", kImplode,
         [two](const TemporaryFolder& f) {
             writeTitleSet(f, kImplode);
             replaceTrackTwo(f, headerBehindList(two - 44), two + 12);
         },
         SetStatus::kLayout, 1, 1, 0, 0, 0, TrackState::kOtherLayout},
        {"a WAV file of 48 kHz audio, not at its size", kImplode,
         [two](const TemporaryFolder& f) {
             writeTitleSet(f, kImplode);
             WaveFields fields;
             fields.sampleRate = 48000;
             fields.byteRate = 192000;
             replaceTrackTwo(f, waveHeaderBytes(fields, two + 4000 - 8, two + 4000 - 44), two + 4000);
         },
         SetStatus::kFormat, 1, 0, 1, 0, 0, TrackState::kNotCdAudio},
        {"a FLAC at its decoded size", kBomberman,
         [](const TemporaryFolder& f) { writeFlacSet(f, encoded("Track-01-exact.flac")); },
         SetStatus::kNeedsDecoding, 0, 0, 0, 1, 0, TrackState::kCompressed},
        {"a FLAC a little short", kBomberman, [flac](const TemporaryFolder& f) { writeFlacSet(f, flac); },
         SetStatus::kNeedsRepair, 1, 0, 0, 0, 0, TrackState::kSmaller},
        {"a FLAC cut in half", kBomberman,
         [flac](const TemporaryFolder& f) { writeFlacSet(f, flac.substr(0, flac.size() / 2)); },
         SetStatus::kUndecodable, 1, 0, 0, 0, 1, TrackState::kUndecodable},
        {"a track missing", kImplode,
         [](const TemporaryFolder& f) {
             writeTitleSet(f, kImplode);
             std::filesystem::remove(f.file("Track-10.wav"));
         },
         SetStatus::kUnfit, 0, 0, 0, 0, 0, TrackState::kOk},
        {"no track file at all", kImplode, [](const TemporaryFolder& f) { writeBytes(f.file("notes.txt"), "x"); },
         SetStatus::kUnreadable, 0, 0, 0, 0, 0, TrackState::kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int named : {c.row, -1}) {
            SCOPED_TRACE(named);
            TemporaryFolder folder;
            c.arrange(folder);
            TestRun run;
            OpenedSet opened =
                openSet(run, SetRequest{folder.path(), named, kLimit, named >= 0 ? SetUse::kCheck : SetUse::kIdentify});
            // Without a title, only a set whose files tell theirs is checked.
            if (named < 0 && opened.row < 0) {
                EXPECT_NE(c.status, SetStatus::kExact);
                continue;
            }
            EXPECT_EQ(opened.row, c.row);
            const SetResult& check = opened.check;
            EXPECT_EQ(check.status, c.status) << run.text();
            const SetFindings& found = check.findings;
            EXPECT_EQ(found.wrongSizes, c.wrongSizes);
            EXPECT_EQ(found.otherLayout, c.otherLayout);
            EXPECT_EQ(found.notCdAudio, c.notCdAudio);
            EXPECT_EQ(found.compressed, c.compressed);
            EXPECT_EQ(found.undecodable, c.undecodable);
            EXPECT_EQ(run.scans(), named >= 0 ? 1 : 0) << "the scan is told once, and only to a named title's run";
            if (check.tracks.empty()) continue;
            const TrackCheck& track = check.tracks[c.row == kBomberman ? 0 : 1];
            EXPECT_EQ(track.state, c.second);
            if (c.second == TrackState::kUndecodable) {
                // Its own bytes and why, never 0.
                EXPECT_EQ(track.size, flac.size() / 2);
                EXPECT_EQ(track.decodeFault.kind, DecodeFaultKind::kLostSync);
            }
            if (c.status == SetStatus::kNeedsRepair && c.row == kImplode) {
                EXPECT_EQ(check.tracks[0].state, TrackState::kLarger);
                EXPECT_EQ(check.tracks[2].state, TrackState::kSmaller);
                EXPECT_EQ(check.tracks[0].size - check.tracks[0].expected, 2048u);
            }
        }
    }
}

namespace {

// Each folder's record as a library run hears it.
class Heard : public LibraryListener {
public:
    void setDone(const LibrarySet& set) override { sets.push_back(set); }
    std::vector<LibrarySet> sets;
};

}  // namespace

// Every folder of a library that holds track files gets a title or the
// reason it has none: names of unequal length, files no title has, files
// of a count or kinds no title has, or several titles that fit; and one
// folder has one status, in a library as alone.
TEST(LibraryRun, EachFolderGetsItsTitleOrWhyNotAsItWouldAlone) {
    TemporaryFolder root;
    auto folder = [&root](const std::string& name) {
        std::filesystem::create_directories(root.path() + name);
        return root.path() + name + kPathSeparator;
    };
    std::string implode = folder("a Implode (U)");
    writeTitleSet(implode, kImplode);
    std::string uneven = folder("b uneven");
    writeSizedFile(uneven + "Track-1.iso", 2048);
    writeWaveFile(uneven + "Track-02.wav", 44 + 2352);
    writeSizedFile(folder("c no such data track") + "Track-01.iso", 2048 * 7);
    std::string three = folder("d three data tracks");
    for (const char* name : {"Track-01.iso", "Track-02.iso", "Track-03.iso"}) writeSizedFile(three + name, 2048);
    writeTitleSet(folder("e near pair"), 361);
    std::string flac = folder("f flac");
    writeBytes(flac + "Track-01.flac", encoded("Track-01-exact.flac"));
    writeSizedFile(flac + "Track-02.iso", trackSize(kBomberman, 1));

    TestRun run;
    Heard heard;
    LibraryJob job;
    job.root = root.path();
    job.limitBytes = kLimit;
    LibraryOutcome outcome = runLibrary(run, job, heard);
    EXPECT_EQ(outcome.sets, 6u);
    std::map<std::string, std::pair<SetStatus, int>> found;
    for (const LibrarySet& set : heard.sets) found[set.folder.substr(root.path().size())] = {set.set.status, set.row};
    auto key = [](const char* name) { return std::string(name) + kPathSeparator; };
    std::map<std::string, std::pair<SetStatus, int>> expected = {
        {key("a Implode (U)"), {SetStatus::kExact, kImplode}},
        {key("b uneven"), {SetStatus::kUnfit, -1}},
        {key("c no such data track"), {SetStatus::kUnfit, -1}},
        {key("d three data tracks"), {SetStatus::kUnknown, -1}},
        {key("e near pair"), {SetStatus::kAmbiguous, -1}},
        {key("f flac"), {SetStatus::kNeedsDecoding, kBomberman}},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(run.scans(), 0) << "a library run tells no set's report";
    for (const LibrarySet& set : heard.sets) {
        SCOPED_TRACE(set.folder);
        TestRun alone;
        OpenedSet opened = openSet(alone, SetRequest{set.folder, -1, kLimit, SetUse::kCheck});
        EXPECT_EQ(opened.check.status, set.set.status);
        EXPECT_EQ(opened.row, set.row);
    }
}

// Editions with one track list are one disc: the folder's name chooses
// among them by the title and its region mark, else the first is taken.
TEST(LibraryRun, AFoldersNameChoosesTheEdition) {
    ASSERT_STREQ(titleOf(118), "Fighting Street (J)");
    ASSERT_STREQ(titleOf(119), "Fighting Street (U)");
    struct Case {
        const char* folder;
        int row;
    } cases[] = {
        {"Fighting Street (U)", 119},
        {"Fighting Street (USA)", 119},
        {"Fighting Street (Japan)", 118},
        {"fighting street", 118},
        {"some game", 118},
    };
    TemporaryFolder root;
    for (const Case& c : cases) {
        std::filesystem::create_directories(root.path() + c.folder);
        writeTitleSet(root.path() + c.folder + kPathSeparator, 118);
    }
    TestRun run;
    Heard heard;
    LibraryJob job;
    job.root = root.path();
    job.limitBytes = kLimit;
    runLibrary(run, job, heard);
    std::map<std::string, int> chosen;
    for (const LibrarySet& set : heard.sets) {
        std::string name = set.folder.substr(root.path().size());
        chosen[name.substr(0, name.size() - 1)] = set.row;
    }
    for (const Case& c : cases) EXPECT_EQ(chosen[c.folder], c.row) << c.folder;
}
