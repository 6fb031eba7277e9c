// verify's verdict on a set as a record: the status both programs turn into
// their words and exit codes, and each track's verdict. redump's checksums
// here are taken of the set's own export in redump's layout (zlib's CRC-32
// and the system's SHA-1); that the export is redump's own layout is proven
// against files built by a second reading of ECMA-130 and against redump's
// published checksums elsewhere, and the per-track search of the audio
// against files cut from the disc by a second reading of its layout.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/redump_table.h"
#include "decode/compressed_tracks.h"
#include "disc/disc_layout.h"
#include "export/bin_export.h"
#include "platform/sha1.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/held_file.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "work/set_verify.h"

namespace {

// "Deden no Den (J)": an audio track, then a data track; the built-in data
// names its disc, and holds its data track's checksums alone.
constexpr int kRow = 77;

std::string patterned(uint64_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (uint64_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed * 13 + i / 2352) % 251 + 1);
    return bytes;
}

RedumpEntry entryOf(const std::string& name, const std::string& bytes, uint32_t track) {
    RedumpEntry entry{name, name + " (Track " + std::to_string(track) + ").bin", 0, track, bytes.size(), 0, {}};
    entry.crc32 = static_cast<uint32_t>(
        crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    Sha1 sha1;
    sha1.update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    sha1.finish(entry.sha1);
    return entry;
}

class SetVerify : public ::testing::Test {
protected:
    void SetUp() override {
        writeTitleSet(folder, kRow);
        writeBytes(folder.file("Track-01.wav"),
                   readPrefix(folder.file("Track-01.wav"), 44) + patterned(trackSize(kRow, 0) - 44, 1));
        writeBytes(folder.file("Track-02.iso"), patterned(trackSize(kRow, 1), 2));
        TestRun run;
        SetListing set = listTrackFiles(run, folder.path().c_str(), compressedTracks());
        ASSERT_EQ(exportBinCue(run, ExportJob{set, titleLayout(kRow), dump.path().c_str(), "dump",
                                              ExistingFiles::kKept}),
                  0u)
            << run.text();
        for (uint32_t track : {1u, 2u}) files.push_back(readBytes(dump.file("dump (Track " + std::to_string(track) + ").bin")));
    }

    // The dump's files under name: tracks from 1, each as the export wrote it
    // or, where sizes gives one, of that size.
    std::vector<RedumpEntry> entries(const std::string& name, const std::vector<uint32_t>& tracks,
                                     const std::vector<uint64_t>& sizes = {}) const {
        std::vector<RedumpEntry> given;
        for (size_t t = 0; t < tracks.size(); ++t) {
            std::string bytes = files[tracks[t] - 1];
            if (t < sizes.size()) bytes.resize(sizes[t]);
            given.push_back(entryOf(name, bytes, tracks[t]));
        }
        return given;
    }

    SetVerification verify(const std::vector<RedumpEntry>& given, const SystemCalls& system = kNativeSystemCalls) {
        TestRun run(system);
        SetListing set = listTrackFiles(run, folder.path().c_str(), compressedTracks());
        return verifySet(run, set, kRow, given);
    }

    const std::string builtInName = redumpNameOf(*redumpDiscsOf(kRow).begin());
    TemporaryFolder folder, dump;
    std::vector<std::string> files;
};

}  // namespace

TEST_F(SetVerify, ASetMatchingItsWholeDumpIsGood) {
    SetVerification found = verify(entries(builtInName, {1, 2}));
    EXPECT_EQ(found.status, VerifyStatus::kGood);
    ASSERT_EQ(found.data.size(), 1u);
    EXPECT_EQ(found.data[0].track, 2u);
    EXPECT_EQ(found.data[0].kind, TrackVerdictKind::kMatches);
    EXPECT_EQ(found.data[0].name, builtInName);
    EXPECT_EQ(found.data[0].pregapSectors, 224u) << "the title's first mapped dump's pregap, which the export wrote";
    EXPECT_EQ(found.data[0].form, PregapForm::kMode1);
    EXPECT_EQ(found.audio.kind, AudioVerdictKind::kMatches);
    EXPECT_EQ(found.audio.offsetSamples, 0);
    ASSERT_EQ(found.audio.tracks.size(), 1u);
    EXPECT_EQ(found.audio.tracks[0].track, 1u);
    EXPECT_EQ(found.audio.tracks[0].kind, AudioTrackKind::kMatches);
}

// Which of a DAT's games are of the disc, by evidence, and what each track
// comes to: good only when every track matches; partial where some have no
// redump data and the rest match; no data where no game is of the disc.
TEST_F(SetVerify, EveryTrackCountsAndAGameIsTheDiscsByEvidence) {
    struct Case {
        const char* what;
        std::vector<RedumpEntry> given;
        VerifyStatus status;
        TrackVerdictKind data;
        AudioTrackKind audio;
        NoDataReason why;  // of a track with no data
        uint64_t unfitSize;
    } cases[] = {
        {"the data track alone, under the title's name", entries(builtInName, {2}), VerifyStatus::kPartial,
         TrackVerdictKind::kMatches, AudioTrackKind::kNoData, NoDataReason::kNoFile, 0},
        {"the title's name in another letter case", entries("TENGAI MAKYOU - DEDEN NO DEN (JAPAN)", {2}),
         VerifyStatus::kPartial, TrackVerdictKind::kMatches, AudioTrackKind::kNoData, NoDataReason::kNoFile, 0},
        {"an audio file of one sector, under the title's name", entries(builtInName, {1, 2}, {2352}),
         VerifyStatus::kPartial, TrackVerdictKind::kMatches, AudioTrackKind::kNoData, NoDataReason::kUnfitFile, 2352},
        {"the data track alone, under a name the built-in data does not know", entries("Deden (Japan)", {2}),
         VerifyStatus::kNoData, TrackVerdictKind::kNoData, AudioTrackKind::kNoData, NoDataReason::kNoDump, 0},
        {"every track that fits the disc, under a name nobody knows", entries("Deden (Japan)", {1, 2}),
         VerifyStatus::kGood, TrackVerdictKind::kMatches, AudioTrackKind::kMatches, NoDataReason::kNoDump, 0},
        {"every track, under another title's name", entries("Bikini Girls (USA)", {1, 2}), VerifyStatus::kNoData,
         TrackVerdictKind::kNoData, AudioTrackKind::kNoData, NoDataReason::kNoDump, 0},
        {"nothing", {}, VerifyStatus::kNoData, TrackVerdictKind::kNoData, AudioTrackKind::kNoData,
         NoDataReason::kNoDump, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetVerification found = verify(c.given);
        EXPECT_EQ(found.status, c.status);
        ASSERT_EQ(found.data.size(), 1u);
        ASSERT_EQ(found.audio.tracks.size(), 1u);
        EXPECT_EQ(found.data[0].kind, c.data);
        EXPECT_EQ(found.audio.tracks[0].kind, c.audio);
        if (c.data == TrackVerdictKind::kNoData) {
            EXPECT_EQ(found.data[0].noData.reason, c.why);
        }
        if (c.audio == AudioTrackKind::kNoData) {
            EXPECT_EQ(found.audio.tracks[0].noData.reason, c.why);
            EXPECT_EQ(found.audio.tracks[0].noData.size, c.unfitSize);
        }
    }
}

// A track that is not the dump's is bad whatever the other tracks are; a
// track that cannot be read is bad too.
TEST_F(SetVerify, ATrackOffOrUnreadableMakesTheSetBad) {
    {
        FakeSystem fake;
        fake.failAt(Call::kReadFile, 1, accessDeniedCode());
        SetVerification unread = verify(entries(builtInName, {2}), fake.calls());
        EXPECT_EQ(unread.status, VerifyStatus::kBad);
        ASSERT_EQ(unread.data.size(), 1u);
        EXPECT_EQ(unread.data[0].kind, TrackVerdictKind::kUnreadable);
        EXPECT_EQ(unread.data[0].errorCode, accessDeniedCode());
    }

    std::string iso = readBytes(folder.file("Track-02.iso"));
    iso[1000] ^= 1;
    writeBytes(folder.file("Track-02.iso"), iso);
    SetVerification found = verify(entries(builtInName, {1, 2}));
    EXPECT_EQ(found.status, VerifyStatus::kBad);
    EXPECT_EQ(found.data[0].kind, TrackVerdictKind::kNoMatch);
    EXPECT_EQ(found.audio.tracks[0].kind, AudioTrackKind::kMatches) << "the audio is still the dump's";
    iso[1000] ^= 1;
    writeBytes(folder.file("Track-02.iso"), iso);

    std::string wave = readBytes(folder.file("Track-01.wav"));
    wave[44 + 5000] ^= 1;
    writeBytes(folder.file("Track-01.wav"), wave);
    found = verify(entries(builtInName, {1, 2}));
    EXPECT_EQ(found.status, VerifyStatus::kBad);
    EXPECT_EQ(found.data[0].kind, TrackVerdictKind::kMatches);
    EXPECT_EQ(found.audio.kind, AudioVerdictKind::kNoMatch);
    EXPECT_EQ(found.audio.tracks[0].kind, AudioTrackKind::kNoMatch);
    EXPECT_EQ(found.audio.name, "") << "no track matches anywhere, so no dump's offset is taken";
}

// A track file another program holds is not read, and no fault of the set:
// it is busy, unless a track is bad all the same. One that shrinks while it
// is read changed, which is said as such.
TEST_F(SetVerify, AFileAnotherProgramHoldsIsBusyAndOneThatShrinksChanged) {
    std::string wave = readBytes(folder.file("Track-01.wav"));
    const struct {
        const char* what;
        const char* held;  // the file held, alone
        bool audioDamaged;
        VerifyStatus status;
    } cases[] = {
        {"the data track held", "Track-02.iso", false, VerifyStatus::kBusy},
        {"the audio track held", "Track-01.wav", false, VerifyStatus::kBusy},
        {"the data track held and the audio bad", "Track-02.iso", true, VerifyStatus::kBad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string audio = wave;
        if (c.audioDamaged) audio[44 + 5000] ^= 1;
        writeBytes(folder.file("Track-01.wav"), audio);
        HeldFile held(folder.file(c.held), Holding::kAlone);
        ASSERT_TRUE(held.held());
        SetVerification found = verify(entries(builtInName, {1, 2}));
        EXPECT_EQ(found.status, c.status);
        bool dataHeld = c.held == std::string("Track-02.iso");
        ASSERT_EQ(found.data.size(), 1u);
        EXPECT_EQ(found.data[0].kind, dataHeld ? TrackVerdictKind::kUnreadable : TrackVerdictKind::kMatches);
        EXPECT_EQ(found.data[0].failure, dataHeld ? ReadFailure::kHeld : ReadFailure::kNone);
        AudioVerdictKind compared = c.audioDamaged ? AudioVerdictKind::kNoMatch : AudioVerdictKind::kMatches;
        EXPECT_EQ(found.audio.kind, dataHeld ? compared : AudioVerdictKind::kUnreadable);
        EXPECT_EQ(found.audio.failure, dataHeld ? ReadFailure::kNone : ReadFailure::kHeld);
    }
    writeBytes(folder.file("Track-01.wav"), wave);

#ifndef _WIN32
    // Cut to half its size as its first block is read (on Windows no other
    // program may write a file while it is read).
    FakeSystem fake;
    std::string iso = folder.file("Track-02.iso");
    fake.beforeCall = [&iso](Call call, int number) {
        if (call == Call::kReadFile && number == 1) std::filesystem::resize_file(iso, trackSize(kRow, 1) / 2);
    };
    SetVerification shrunk = verify(entries(builtInName, {2}), fake.calls());
    EXPECT_EQ(shrunk.status, VerifyStatus::kBad);
    ASSERT_EQ(shrunk.data.size(), 1u);
    EXPECT_EQ(shrunk.data[0].kind, TrackVerdictKind::kUnreadable);
    EXPECT_EQ(shrunk.data[0].failure, ReadFailure::kShrank);
#endif
}
