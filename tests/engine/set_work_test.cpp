// The engine's verdicts on whole sets, as records: a check's status and
// findings, each folder of a library's status, and the edition a folder's
// name chooses. Both programs turn these records into their words.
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
#include "work/library_visit.h"
#include "work/set_work.h"

namespace {

constexpr int kImplode = 173;  // data track 1, audio tracks 2 to 10
constexpr uint32_t kLimit = 529200;

// Track 2 of Implode rewritten at its own size with other bytes.
void replaceTrackTwo(const TemporaryFolder& folder, const std::string& header) {
    uint32_t size = trackSize(kImplode, 1);
    std::fstream file(folder.file("Track-02.wav"), std::ios::in | std::ios::out | std::ios::binary);
    file.write(header.data(), static_cast<std::streamsize>(header.size()));
    ASSERT_EQ(sizeOf(folder.file("Track-02.wav")), size);
}

}  // namespace

TEST(SetCheck, EachSetGetsOneStatusWithItsFindings) {
    struct Case {
        const char* what;
        std::function<void(const TemporaryFolder&)> arrange;
        SetStatus status;
        uint32_t wrongSizes, otherLayout, notCdAudio;
        bool otherTrackCount;
    } cases[] = {
        {"every file at its size", [](const TemporaryFolder& f) { writeTitleSet(f, kImplode); }, SetStatus::kExact,
         0, 0, 0, false},
        {"two files off", [](const TemporaryFolder& f) { writeTitleSet(f, kImplode, {2048, 0, -2352}); },
         SetStatus::kNeedsRepair, 2, 0, 0, false},
        {"a WAV file at its size with its audio behind a LIST chunk",
         [](const TemporaryFolder& f) {
             writeTitleSet(f, kImplode);
             uint32_t size = trackSize(kImplode, 1);
             std::string header = waveHeaderBytes(WaveFields{}, size - 8, size - 44);
             // fmt, then LIST of 4 bytes, then data: the same length again.
             std::string list = "LIST" + std::string("\x04\0\0\0INFO", 8);
             replaceTrackTwo(f, header.substr(0, 36) + list + "data" +
                                    waveHeaderBytes(WaveFields{}, 0, size - 44 - 12).substr(40, 4));
         },
         SetStatus::kNeedsRepair, 0, 1, 0, false},
        {"a WAV file at its size of 48 kHz audio",
         [](const TemporaryFolder& f) {
             writeTitleSet(f, kImplode);
             WaveFields fields;
             fields.sampleRate = 48000;
             fields.byteRate = 192000;
             uint32_t size = trackSize(kImplode, 1);
             replaceTrackTwo(f, waveHeaderBytes(fields, size - 8, size - 44));
         },
         SetStatus::kUnfit, 0, 0, 1, false},
        {"a track missing",
         [](const TemporaryFolder& f) {
             writeTitleSet(f, kImplode);
             std::filesystem::remove(f.file("Track-10.wav"));
         },
         SetStatus::kUnfit, 0, 0, 0, true},
        {"no track file at all", [](const TemporaryFolder& f) { writeBytes(f.file("notes.txt"), "x"); },
         SetStatus::kUnreadable, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        c.arrange(folder);
        TestRun run;
        SetResult result = checkSet(run, kImplode, folder.path().c_str(), nullptr);
        EXPECT_EQ(result.status, c.status) << run.text();
        EXPECT_EQ(result.findings.trackCount, 10u);
        EXPECT_EQ(result.findings.wrongSizes, c.wrongSizes);
        EXPECT_EQ(result.findings.otherLayout, c.otherLayout);
        EXPECT_EQ(result.findings.notCdAudio, c.notCdAudio);
        EXPECT_EQ(result.findings.otherTrackCount, c.otherTrackCount);
        EXPECT_EQ(run.scans(), 1) << "the scan is told once, before any finding";
        EXPECT_EQ(run.told<event::OtherLayoutAtSize>(), c.otherLayout > 0);
        if (c.status == SetStatus::kNeedsRepair && c.wrongSizes > 0) {
            ASSERT_EQ(result.tracks.size(), 10u);
            EXPECT_EQ(result.tracks[0].state, TrackState::kLarger);
            EXPECT_EQ(result.tracks[2].state, TrackState::kSmaller);
            EXPECT_EQ(result.tracks[0].size - result.tracks[0].expected, 2048u);
        }
        // A check changes nothing.
        if (c.status == SetStatus::kExact) {
            EXPECT_FALSE(fileExists(folder.file("Implode (U).cue")));
        }
    }
}

// Every folder of a library that holds track files gets a title or the
// reason it has none: names of unequal length, files no title has, files
// of a count or kinds no title has, or several titles that fit.
TEST(LibraryVisit, EachFolderGetsItsTitleOrWhyNot) {
    TemporaryFolder root;
    auto folder = [&root](const std::string& name) {
        std::filesystem::create_directories(root.path() + name);
        return root.path() + name + kPathSeparator;
    };
    std::string implode = folder("a Implode (U)");
    for (uint32_t slot = 0; slot < 10; ++slot) {
        bool audio = slot > 0;
        std::string path = implode + trackFileName(slot, audio);
        audio ? writeWaveFile(path, trackSize(kImplode, slot)) : writeSizedFile(path, trackSize(kImplode, slot));
    }
    std::string uneven = folder("b uneven");
    writeSizedFile(uneven + "Track-1.iso", 2048);
    writeWaveFile(uneven + "Track-02.wav", 44 + 2352);
    writeSizedFile(folder("c no such data track") + "Track-01.iso", 2048 * 7);
    std::string three = folder("d three data tracks");
    for (const char* name : {"Track-01.iso", "Track-02.iso", "Track-03.iso"}) writeSizedFile(three + name, 2048);
    std::string both = folder("e near pair");
    for (uint32_t slot = 0; titleTable[361].tracks[slot].byteSize != 0; ++slot) {
        bool audio = titleTable[361].tracks[slot].isAudio != 0;
        std::string path = both + trackFileName(slot, audio);
        audio ? writeWaveFile(path, trackSize(361, slot)) : writeSizedFile(path, trackSize(361, slot));
    }

    std::map<std::string, std::pair<SetStatus, int>> found;
    TestRun run;
    visitLibrary(run, root.path(), kLimit, SetAccess::kRead, [&found, &root](LibraryVisit& visit) {
        found[visit.folder.path.substr(root.path().size())] = {visit.status, visit.row};
    });
    auto key = [](const char* name) { return std::string(name) + kPathSeparator; };
    std::map<std::string, std::pair<SetStatus, int>> expected = {
        {key("a Implode (U)"), {SetStatus::kExact, kImplode}},
        {key("b uneven"), {SetStatus::kUnfit, -1}},
        {key("c no such data track"), {SetStatus::kUnfit, -1}},
        {key("d three data tracks"), {SetStatus::kUnknown, -1}},
        {key("e near pair"), {SetStatus::kAmbiguous, -1}},
    };
    EXPECT_EQ(found, expected);
}

// Editions with one track list are one disc: the folder's name chooses
// among them by the title and its region mark, else the first is taken.
TEST(LibraryVisit, AFoldersNameChoosesTheEdition) {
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
        for (uint32_t slot = 0; titleTable[118].tracks[slot].byteSize != 0; ++slot) {
            bool audio = titleTable[118].tracks[slot].isAudio != 0;
            std::string path = root.path() + c.folder + kPathSeparator + trackFileName(slot, audio);
            audio ? writeWaveFile(path, trackSize(118, slot)) : writeSizedFile(path, trackSize(118, slot));
        }
    }
    std::map<std::string, int> chosen;
    TestRun run;
    visitLibrary(run, root.path(), kLimit, SetAccess::kRead, [&chosen, &root](LibraryVisit& visit) {
        std::string name = visit.folder.path.substr(root.path().size());
        chosen[name.substr(0, name.size() - 1)] = visit.row;
    });
    for (const Case& c : cases) EXPECT_EQ(chosen[c.folder], c.row) << c.folder;
}
