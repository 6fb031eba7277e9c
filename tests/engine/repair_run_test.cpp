// The repair of real sets made by the test, after a real listing: each
// track's record and the run's events, and the report in the window's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "decode/compressed_tracks.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "repair/repaired_set_check.h"
#include "repair/track_resize.h"
#include "scan/size_comparison.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "support/wave_files.h"
#include "work/set_work.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Row of the title table. Its data track is 1,470,464 bytes, 718 sectors of 2048. Track 2 is
// 2,751,884 bytes, a 44-byte header before 1170 sectors of 2352.
constexpr int kImplode = 173;  // data track 1, audio tracks 2 to 10

class RepairRun : public ::testing::Test {
protected:
    // delta goes by slot and is in bytes: {0, 2352} makes track 2 one audio sector longer than the
    // table says.
    void makeSet(int row, const std::vector<int64_t>& delta = {}) { writeTitleSet(folder, row, delta); }

    // The row is kept for repair(), which takes none. The parameter hides the member of the same
    // name, hence this->row.
    ScanOutcome scan(int row) {
        this->row = row;
        TestRun run;
        set = listTrackFiles(run, folder.path().c_str(), compressedTracks());
        return compareWithTitle(set, row);
    }

    // A repair of the listed set through system's calls, as both programs
    // run it; pane is what the window would show of it.
    uint32_t repair(bool allowDataLoss = false, const SystemCalls& system = kNativeSystemCalls) {
        // A new run for each repair, so the text and events never mix with those of a scan or an
        // earlier repair.
        TestRun run(system);
        // The resize limit is given in bytes: three seconds of CD audio at 176,400 bytes each make
        // 529,200.
        result = repairSet(run, row, &set,
                           SetOptions{SetWork::kRepair, 529200, allowDataLoss ? DataCuts::kAllowed : DataCuts::kRefused});
        // run ends with this method, so what the tests compare is copied into the members,
        // replacing what the previous repair left there.
        pane = run.text();
        kinds = run.kinds();
        events = run.events();
        // Undecodable tracks count with the failures, so an expected 0 rules out both.
        return result.findings.failures + result.findings.undecodable;
    }

    // Slots count from zero: "Track-02.wav" is slot 1. at() throws on a slot the result does not
    // have, rather than reading past its end.
    const TrackCheck& track(uint32_t slot) const { return result.tracks.at(slot); }

    // A WAV must agree with the table in its length and in both lengths its header states. The
    // ASSERT leaves this helper only; the calling test goes on after it, though marked as failed.
    void expectTableSizes(int row) {
        for (uint32_t slot = 0; slot < summarizeTitle(row).trackCount; ++slot) {
            bool audio = titleTable[row].tracks[slot].isAudio != 0;
            std::string path = folder.file(trackFileName(slot, audio));
            ASSERT_EQ(sizeOf(path), trackSize(row, slot)) << path;
            if (!audio) continue;
            std::string header = readPrefix(path, 44);
            // The RIFF length at offset 4 leaves out its own eight-byte chunk header, and the data
            // length at offset 40 leaves out the whole 44-byte header. For track 2 they are
            // 2,751,876 and 2,751,840.
            EXPECT_EQ(littleEndian32At(header, 4), trackSize(row, slot) - 8);
            EXPECT_EQ(littleEndian32At(header, 40), trackSize(row, slot) - 44);
        }
    }

    TemporaryFolder folder;
    int row = -1;
    SetListing set;
    SetResult result{};
    std::string pane;
    std::vector<EventKind> kinds;
    std::vector<Event> events;
};

}  // namespace

// A difference of exactly the limit is repaired, and one byte more is refused, whether the file is
// too long or too short.
TEST_F(RepairRun, TheWaveResizeLimitIsInclusiveAndTheSecondsRoundUp) {
    struct Case {
        int64_t delta;
        uint32_t failures;
        // The seconds reported are the whole seconds in the difference plus one. 529,201 / 176,400
        // gives 3, reported as 4; 705,600 is exactly four seconds and is reported as 5. Null marks
        // the case within the limit, which has no such message.
        const char* seconds;
        const char* difference;
    } cases[] = {{529200, 0, nullptr, nullptr}, {-529201, 1, "4", "529,201"}, {705600, 1, "5", "705,600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // The folder is emptied so that the resized tracks and the sheet of the case before are
        // not listed with this case's set.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            std::filesystem::remove_all(entry.path());
        }
        makeSet(kImplode, {0, c.delta});
        ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
        EXPECT_EQ(repair(), c.failures);
        if (c.seconds == nullptr) {
            EXPECT_EQ(track(1).action, TrackAction::kReduced);
            EXPECT_NE(pane.find("Action:\tReduced the file size by 529,200 bytes.\r\n"), std::string::npos);
            continue;
        }
        EXPECT_EQ(track(1).action, TrackAction::kFailed);
        EXPECT_EQ(track(1).fault, TrackFault::kBeyondLimit);
        // The text runs on into the next track's heading, which shows that a refused track does
        // not stop the ones after it.
        EXPECT_NE(pane.find(
                      std::string("File:\tTrack-02.wav\r\nAction:\tCompleted wave format verification. File is valid."
                                  "\r\nAction:\tNone, resizing was aborted. The wave's file size has exceeded the "
                                  "maximum\r\n\tallowed resizing limit of 529,200 bytes. It needs resizing by ") +
                      c.difference + " bytes\r\n\twhich is ~" + c.seconds +
                      " seconds worth of actual audio sound. But, if you really want to\r\n\tbypass the default "
                      "limit at your own risk, open Trackmend.ini and change the\r\n\t\"WaveResizeLimitInSeconds\" "
                      "variable to " + c.seconds +
                      " or more. Then restart the program\r\n\tand try again. HOWEVER, fair warning, if you need more "
                      "than 3 seconds worth\r\n\tof audio resizing which is the default, the wave is probably too "
                      "damaged and\r\n\tyou should consider getting another one from a better source...\r\n\r\n"
                      "File:\tTrack-03.wav\r\n"),
                  std::string::npos)
            << pane;
        // A refused file keeps the wrong length it was made with; nothing is cut or padded up to
        // the limit.
        EXPECT_EQ(sizeOf(folder.file("Track-02.wav")), trackSize(kImplode, 1) + c.delta);
        // The pane must end here: a file beyond the limit does not bring the wave format warning
        // that a bad header does.
        std::string ending = "Failure:\t1 error(s) occured!!\r\n";
        EXPECT_EQ(pane.substr(pane.size() - ending.size()), ending);
        EXPECT_FALSE(result.reportedSuccess);
    }
}

TEST_F(RepairRun, AnIsoFileInAnAudioSlotIsAWaveFormatErrorReportedOnce) {
    makeSet(kImplode);
    std::filesystem::remove(folder.file("Track-02.wav"));
    std::filesystem::remove(folder.file("Track-05.wav"));
    writeSizedFile(folder.file("Track-02.iso"), 2048 * 100);
    writeSizedFile(folder.file("Track-05.iso"), 2048 * 100);
    // A data track far off is resized whatever the difference.
    writeSizedFile(folder.file("Track-01.iso"), trackSize(kImplode, 0) + 2048 * 5000);
    ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
    EXPECT_EQ(repair(), 2u);
    EXPECT_NE(pane.find("File:\tTrack-01.iso\r\nAction:\tReduced the file size by 10,240,000 bytes.\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(pane.find("File:\tTrack-02.iso\r\nError:\tInvalid wave format detected.\r\n\r\nFile:\tTrack-03.wav\r\n"),
              std::string::npos);
    std::string ending =
        "Action:\tWrote CUE file \"Implode (U).cue\" to disk.\r\n\r\nFailure:\t2 error(s) occured!!\r\n"
        "Warning:\tA wave format error was detected meaning the wave file(s) themselves didn't\r\n"
        "\tmeet the proper requirements to be usable or are invalid to begin with... You can\r\n"
        "\ttry decoding them again, but this time, make sure they're decoded as 16-bit,\r\n"
        "\t2-Channel stereo, 44,100 Hz audio files or you cannot continue. If they are too\r\n"
        "\tbadly damaged or were encoded in anything other than the format I mentioned,\r\n"
        "\tyou must obtain new copies from a better source that properly ripped them...\r\n";
    EXPECT_EQ(pane.substr(pane.size() - ending.size()), ending);
    EXPECT_EQ(sizeOf(folder.file("Track-02.iso")), 2048u * 100);
    EXPECT_EQ(result.status, SetStatus::kFailed);
    EXPECT_EQ(track(0).action, TrackAction::kReduced);
    for (uint32_t slot : {1u, 4u}) {
        EXPECT_EQ(track(slot).action, TrackAction::kFailed);
        EXPECT_EQ(track(slot).fault, TrackFault::kNotCdAudio);
    }
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kindOf<event::WaveFormatWarning>), 1);
}

TEST_F(RepairRun, AnAudioFileOfTheRightSizeIsNotVerified) {
    // Track 1 is made one sector too long so that the scan still finds sizes wrong and there is
    // something to repair.
    makeSet(kImplode, {2048});
    writeSizedFile(folder.file("Track-02.wav"), trackSize(kImplode, 1));  // right size, no header at all
    ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
    // Without a header, verification would have failed this file. Zero failures therefore show
    // that a track of the right size is left unread by the wave check.
    EXPECT_EQ(repair(), 0u);
    EXPECT_NE(pane.find("File:\tTrack-02.wav\r\nAction:\tNone, the file size is correct (2,751,884 bytes)."),
              std::string::npos);
}

TEST_F(RepairRun, ASheetThatCannotBeWrittenTurnsTheSummaryIntoAFailure) {
    makeSet(kImplode, {2048});
    ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
    FakeSystem system;
    system.failAt(Call::kCreateOrReplace, 1, accessDeniedCode());
    EXPECT_EQ(repair(false, system.calls()), 1u);
    EXPECT_EQ(result.status, SetStatus::kFailed);
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(std::vector<EventKind>(kinds.end() - 3, kinds.end()),
              (std::vector<EventKind>{kindOf<event::CannotOpenSheet>, kindOf<event::SheetFailed>,
                                      kindOf<event::RepairFailed>}));
    EXPECT_NE(pane.find("\r\n\r\nError: Cannot open 'Implode (U).cue' file for writing : "), std::string::npos);
    std::string ending = "\r\n\r\nFailure:\t1 error(s) occured!!\r\n";
    EXPECT_EQ(pane.substr(pane.size() - ending.size()), ending);
    EXPECT_FALSE(result.reportedSuccess);
    EXPECT_EQ(result.status, SetStatus::kFailed);
    expectTableSizes(kImplode);
}

TEST_F(RepairRun, ASecondRunReportsTheSameRecordedDifferencesAndKeepsTheTableSizes) {
    // Track 1 is a sector short, track 2 is 7,056 bytes too long and track 4 is 940,800 too long,
    // over the limit of 529,200.
    makeSet(kImplode, {-2048, 2352 * 3, 0, 2352 * 400});  // track 4 is beyond the limit
    ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
    EXPECT_EQ(repair(), 1u);
    ASSERT_EQ(result.status, SetStatus::kFailed);
    // No scan comes between the two repairs, so the second works from the listing made before the
    // first.
    EXPECT_EQ(repair(), 1u);
    std::string first = "Track-01.iso";
    std::string second = "Track-02.wav";
    // The second report repeats the differences recorded by the scan, though both files already
    // have their table sizes.
    EXPECT_NE(pane.find("File:\t" + first + "\r\nAction:\tEnlarged the file size by 2,048 bytes.\r\n\r\nFile:\t" + second +
                        "\r\nAction:\tCompleted wave format verification. File is valid.\r\n"
                        "Action:\tReduced the file size by 7,056 bytes.\r\n\r\n"),
              std::string::npos)
        << pane;
    // Enlarging by the recorded 2,048 bytes a second time would make the file a sector too long.
    // The resize goes to the table's size, so running it again changes nothing.
    EXPECT_EQ(sizeOf(folder.file("Track-01.iso")), trackSize(kImplode, 0));
    EXPECT_EQ(sizeOf(folder.file("Track-02.wav")), trackSize(kImplode, 1));
    EXPECT_EQ(sizeOf(folder.file("Track-04.wav")), trackSize(kImplode, 3) + 2352 * 400);
}

// Each refusal leaves every file of the set as it was and writes no sheet.
TEST_F(RepairRun, FilesThatAreNotTheTracksOwnRegularFilesAreRefusedBeforeAnythingChanges) {
    // A track's file that is no longer a regular file was changed after the
    // scan, which refuses one at once.
    struct Case {
        const char* what;
        void (*arrange)(const TemporaryFolder& folder);
        std::string message;
        bool afterScan = false;
    } cases[] = {
        {"a folder named like a track",
         [](const TemporaryFolder& folder) {
             std::filesystem::remove(folder.file("Track-05.wav"));
             std::filesystem::create_directory(folder.file("Track-05.wav"));
         },
         "Error:\t'Track-05.wav' is not a regular file (a folder, pipe, device or socket, or it is gone).\r\n"
         "\tNothing was changed.\r\n",
         true},
        {"a folder named like the sheet",
         [](const TemporaryFolder& folder) { std::filesystem::create_directory(folder.file("Implode (U).cue")); },
         "Error:\t'Implode (U).cue' stands where the CUE sheet goes and is not a regular file.\r\n"
         "\tNothing was changed.\r\n"},
#ifndef _WIN32
        {"a pipe named like a track",
         [](const TemporaryFolder& folder) {
             std::filesystem::remove(folder.file("Track-05.wav"));
             ASSERT_EQ(mkfifo(folder.file("Track-05.wav").c_str(), 0600), 0);
         },
         "Error:\t'Track-05.wav' is not a regular file (a folder, pipe, device or socket, or it is gone).\r\n"
         "\tNothing was changed.\r\n",
         true},
        {"a pipe named like the sheet",
         [](const TemporaryFolder& folder) { ASSERT_EQ(mkfifo(folder.file("Implode (U).cue").c_str(), 0600), 0); },
         "Error:\t'Implode (U).cue' stands where the CUE sheet goes and is not a regular file.\r\n"
         "\tNothing was changed.\r\n"},
        {"a link to another track",
         [](const TemporaryFolder& folder) {
             std::filesystem::remove(folder.file("Track-05.wav"));
             std::filesystem::create_symlink(folder.file("Track-03.wav"), folder.file("Track-05.wav"));
         },
         "Error:\t'Track-03.wav' and 'Track-05.wav' are the same file (a link to it); each track needs a file of "
         "its own.\r\n\tNothing was changed.\r\n"},
        {"a name with a double quote",
         [](const TemporaryFolder& folder) {
             std::filesystem::rename(folder.file("Track-05.wav"), folder.file("Track\"05.wav"));
         },
         "Error:\tThe name 'Track\"05.wav' holds a double quote or a line break, which a CUE sheet cannot hold; "
         "rename the file. Nothing was changed.\r\n"},
        {"a name with a line break",
         [](const TemporaryFolder& folder) {
             std::filesystem::rename(folder.file("Track-05.wav"), folder.file("Track\n05.wav"));
         },
         "Error:\tThe name 'Track\n05.wav' holds a double quote or a line break, which a CUE sheet cannot hold; "
         "rename the file. Nothing was changed.\r\n"},
#endif
        {"a hard link to another track",
         [](const TemporaryFolder& folder) {
             std::filesystem::remove(folder.file("Track-05.wav"));
             std::filesystem::create_hard_link(folder.file("Track-03.wav"), folder.file("Track-05.wav"));
         },
         "Error:\t'Track-03.wav' and 'Track-05.wav' are the same file (a link to it); each track needs a file of "
         "its own.\r\n\tNothing was changed.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            std::filesystem::remove_all(entry.path());
        }
        makeSet(kImplode, {2048, 2352, 0, 2352 * 3});
        if (!c.afterScan) c.arrange(folder);
        // Size, header and time of change of every file: the tracks are hundreds of megabytes.
        auto state = [&]() {
            std::map<std::string, std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                if (!entry.is_regular_file()) continue;
                files[entry.path().filename().string()] =
                    std::to_string(entry.file_size()) + readPrefix(entry.path().string(), 44) +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
            }
            return files;
        };
        std::map<std::string, std::string> before = state();
        ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
        if (c.afterScan) {
            c.arrange(folder);
            before = state();
        }
        EXPECT_EQ(repair(), 1u);
        EXPECT_EQ(pane, "Working Folder:\t" + folder.path() +
                                       "\r\nGame Title:\tImplode (U)\r\nTracks to Repair:\t10\r\n\r\n" + c.message +
                                       "\r\nFailure:\t1 error(s) occured!!\r\n");
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(std::filesystem::is_regular_file(folder.file("Implode (U).cue")));
    }
}

// A set of another title or edition with the same track count: its data
// track is never cut where the bytes are not zero, and a WAV file in a data
// track's place is left alone; --force allows the cut.
TEST_F(RepairRun, DataTracksNeverLoseBytesThatAreNotZero) {
    makeSet(kImplode);
    uint32_t size = trackSize(kImplode, 0);
    std::string iso(size + 4096, '\0');
    iso[size + 100] = 'x';
    iso[size + 4095] = 'y';
    writeBytes(folder.file("Track-01.iso"), iso);
    ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
    EXPECT_EQ(repair(), 1u);
    EXPECT_NE(pane.find("File:\tTrack-01.iso\r\nError:\tCutting this data track to 1,470,464 bytes would "
                                   "throw away 4,096 bytes, 2 of them not zero. The set may belong to another "
                                   "title or edition; the file was left unchanged.\r\n\r\n"),
              std::string::npos)
        << pane;
    EXPECT_EQ(readBytes(folder.file("Track-01.iso")), iso);
    EXPECT_EQ(track(0).fault, TrackFault::kDataCutRefused);
    EXPECT_EQ(result.refusedDataCuts, 1u);
    auto refusal = std::find_if(events.begin(), events.end(), [](const Event& e) {
        return std::holds_alternative<event::DataCutWouldLoseData>(e);
    });
    ASSERT_NE(refusal, events.end());
    const auto& refused = std::get<event::DataCutWouldLoseData>(*refusal);
    EXPECT_EQ(refused.cutTo, size);
    EXPECT_EQ(refused.bytesCut, 4096u);
    EXPECT_EQ(refused.notZero, 2u);

    EXPECT_EQ(repair(true), 0u);
    EXPECT_EQ(readBytes(folder.file("Track-01.iso")), iso.substr(0, size));

    // Zeros beyond the table size are cut without a question.
    writeSizedFile(folder.file("Track-01.iso"), size + 2048);
    ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
    EXPECT_EQ(repair(), 0u);
    EXPECT_EQ(sizeOf(folder.file("Track-01.iso")), size);

    // A 150 MB WAV named like the data track.
    std::filesystem::remove(folder.file("Track-01.iso"));
    writeWaveFile(folder.file("Track-01.iso"), 150000044);
    ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
    EXPECT_EQ(repair(true), 1u);
    EXPECT_NE(pane.find("File:\tTrack-01.iso\r\nError:\tThis is a WAV file in the place of a data track; "
                                   "it was left unchanged. The files may not be in track order, or the set may "
                                   "belong to another title.\r\n\r\n"),
              std::string::npos)
        << pane;
    EXPECT_EQ(sizeOf(folder.file("Track-01.iso")), 150000044u);
    EXPECT_EQ(track(0).fault, TrackFault::kWaveInDataSlot);
}

#ifdef _WIN32
constexpr bool kAsksForHoles = false;
#else
constexpr bool kAsksForHoles = true;
#endif

// A data track of gigabytes, mostly holes as an unfinished copy leaves it:
// what the resize cannot take is refused unread, and the check of a cut
// reads only the bytes the file has written.
TEST_F(RepairRun, HugeSparseDataTracksAreJudgedWithoutReadingTheirHoles) {
    makeSet(kImplode);
    struct Case {
        uint64_t length;
        const char* message;
    } cases[] = {
        {4ull << 30, "File:\tTrack-01.iso\r\nError:\tFiles of 2 GiB or more cannot be resized; the file was left "
                     "unchanged.\r\n"},
        {2000000000, "File:\tTrack-01.iso\r\nError:\tCutting this data track to 1,470,464 bytes would throw away "
                     "1,998,529,536 bytes, 1 of them not zero."},
    };
    for (const Case& c : cases) {
        // Windows is not asked for its holes: there only the refusal reads nothing.
        if (!kAsksForHoles && c.length <= kLargestResizableFile) continue;
        SCOPED_TRACE(c.length);
        std::filesystem::resize_file(folder.file("Track-01.iso"), 0);
        std::filesystem::resize_file(folder.file("Track-01.iso"), c.length);
        std::fstream(folder.file("Track-01.iso"), std::ios::in | std::ios::out | std::ios::binary)
            .seekp(static_cast<std::streamoff>(c.length - 1))
            .put('x');
        ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
        FakeSystem fake;
        EXPECT_EQ(repair(false, fake.calls()), 1u);
        EXPECT_NE(pane.find(c.message), std::string::npos) << pane;
        EXPECT_EQ(sizeOf(folder.file("Track-01.iso")), c.length);
        // Reading the holes would take tens of thousands of reads.
        EXPECT_LT(fake.count(Call::kReadFile), 100) << "holes were read";
    }
}

// The fix of a data chunk that does not end the file obeys the limit as the
// resize does: it never replaces seconds of audio with zeros, nor writes
// gigabytes of them. Within the limit it is part of the one resize.
TEST_F(RepairRun, TheLengthFixOfAWaveObeysTheLimitAndKeepsTheAudio) {
    const uint32_t t = trackSize(kImplode, 1);
    struct Case {
        const char* what;
        uint32_t length;
        uint32_t dataSize;
        uint32_t failures;
        const char* seconds;
        // The change is the gap between the stated data size and the bytes behind the 44-byte
        // header. In the first case the file is only 2,352 bytes too long, but 1,764,000 + 2,352 =
        // 1,766,352 bytes lie behind the stated data. In the second, 2,000,000,000 - 2,751,940 =
        // 1,997,248,060 are missing.
        const char* change;
    } cases[] = {
        {"data size ten seconds short of the file", t + 2352, t - 44 - 176400 * 10, 1, "11", "1,766,352"},
        {"data size of two gigabytes", t + 100, 2000000000u, 1, "11323", "1,997,248,060"},
        {"a tag of 300 bytes behind the audio", t + 100, t - 44 - 200, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeSet(kImplode);
        // The RIFF length matches the file, so the data size is the one field out of step. The
        // filler is not zero, which lets kept audio be told from padding.
        std::string bytes = waveHeaderBytes(WaveFields{}, c.length - 8, c.dataSize) + std::string(c.length - 44, '\x11');
        writeBytes(folder.file("Track-02.wav"), bytes);
        ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
        EXPECT_EQ(repair(), c.failures);
        if (c.seconds != nullptr) {
            EXPECT_NE(pane.find(std::string("File:\tTrack-02.wav\r\nAction:\tNone, resizing was aborted. The "
                                                       "wave's file size has exceeded the maximum\r\n\tallowed resizing "
                                                       "limit of 529,200 bytes. It needs resizing by ") +
                                           c.change + " bytes\r\n\twhich is ~" + c.seconds + " seconds"),
                      std::string::npos)
                << pane;
            // The header is compared too: a refused fix must not leave a corrected length in front
            // of unchanged audio.
            EXPECT_EQ(readBytes(folder.file("Track-02.wav")), bytes);
        } else {
            EXPECT_NE(pane.find("File:\tTrack-02.wav\r\nAction:\tTrailing bytes were detected and removed."
                                           "\r\nAction:\tCompleted wave format verification. File is valid.\r\n"
                                           "Action:\tReduced the file size by 100 bytes.\r\n\r\n"),
                      std::string::npos)
                << pane;
            std::string after = readBytes(folder.file("Track-02.wav"));
            ASSERT_EQ(after.size(), t);
            EXPECT_EQ(after.substr(44, c.dataSize), bytes.substr(44, c.dataSize));
            // Of the 300 bytes behind the audio, 100 are cut with the surplus and the other 200
            // lie within the track's size. Those become silence, so no remnant of the tag is
            // played.
            EXPECT_EQ(after.substr(44 + c.dataSize), std::string(t - 44 - c.dataSize, '\0'));
            EXPECT_EQ(littleEndian32At(after, 40), t - 44);
        }
    }
}

// What a repair reads back before it promises success.
TEST_F(RepairRun, TheCheckAfterARepairFindsEveryFileThatIsNotAsItShouldBe) {
    makeSet(kImplode, {2048, 2352});
    ASSERT_EQ(scan(kImplode), ScanOutcome::kSizesWrong);
    ASSERT_EQ(repair(), 0u);
    TestRun clean;
    EXPECT_EQ(checkRepairedSet(clean, set, kImplode, "Implode (U).cue"), 0u);
    EXPECT_TRUE(clean.events().empty());

    writeSizedFile(folder.file("Track-01.iso"), (uint64_t(1) << 32) + trackSize(kImplode, 0));
    writeWaveFile(folder.file("Track-03.wav"), 44);
    std::string sheet = readBytes(folder.file("Implode (U).cue"));
    writeBytes(folder.file("Implode (U).cue"), sheet.substr(0, sheet.size() - 1));
    TestRun run;
    EXPECT_EQ(checkRepairedSet(run, set, kImplode, "Implode (U).cue"), 3u);
    EXPECT_EQ(run.kinds(), (std::vector<EventKind>{kindOf<event::AfterRepairWrongSize>,
                                                   kindOf<event::AfterRepairWrongSize>,
                                                   kindOf<event::AfterRepairSheetWrong>}));
    const auto& wrong = std::get<event::AfterRepairWrongSize>(run.events()[0]);
    EXPECT_EQ(wrong.size, (uint64_t(1) << 32) + trackSize(kImplode, 0));
    EXPECT_EQ(wrong.expected, trackSize(kImplode, 0));
    const std::string& pane = run.text();
    std::string three = "Track-03.wav";
    std::string one = "Track-01.iso";
    EXPECT_EQ(pane, "Error:\tAfter the repair '" + one + "' has 4,296,437,760 bytes, not 1,470,464.\r\n"
                               "Error:\tAfter the repair '" + three + "' has 44 bytes, not 38,455,244.\r\n"
                               "Error:\tAfter the repair the CUE sheet 'Implode (U).cue' does not hold the entries "
                               "of the set.\r\n");
}
