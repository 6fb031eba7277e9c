// verify's verdict on a set as a record: the status both programs turn into
// their words and exit codes, and each track's verdict. redump's checksums
// here are taken of the set's own export in redump's layout (zlib's CRC-32
// and the system's SHA-1); that the export is redump's own layout is proven
// against files built by a second reading of ECMA-130 and against redump's
// published checksums elsewhere.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "decode/compressed_tracks.h"
#include "disc/disc_layout.h"
#include "export/bin_export.h"
#include "platform/sha1.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "work/set_verify.h"

namespace {

constexpr int kRow = 33;  // "Bomberman '94 Taikenban (J)": an audio track, then a data track
const char kName[] = "Bomberman '94 Taikenban (J)";

std::string patterned(uint64_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (uint64_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed * 13 + i / 2352) % 251 + 1);
    return bytes;
}

RedumpEntry entryOf(const std::string& path, uint32_t track) {
    std::string bytes = readBytes(path);
    RedumpEntry entry{kName, "", 0, track, bytes.size(), 0, {}};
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
        DiscLayout layout = titleLayout(kRow);
        ASSERT_EQ(exportBinCue(run, ExportJob{set, layout, dump.path().c_str(), kName, ExistingFiles::kKept}), 0u)
            << run.text();
        for (uint32_t track : {1u, 2u}) {
            entries.push_back(entryOf(dump.file(std::string(kName) + " (Track " + std::to_string(track) + ").bin"), track));
        }
    }

    SetVerification verify(const std::vector<RedumpEntry>& given, const SystemCalls& system = kNativeSystemCalls) {
        TestRun run(system);
        SetListing set = listTrackFiles(run, folder.path().c_str(), compressedTracks());
        return verifySet(run, set, kRow, given);
    }

    TemporaryFolder folder, dump;
    std::vector<RedumpEntry> entries;
};

}  // namespace

TEST_F(SetVerify, ASetMatchingItsDumpIsGood) {
    SetVerification found = verify(entries);
    EXPECT_EQ(found.status, VerifyStatus::kGood);
    ASSERT_EQ(found.data.size(), 1u);
    EXPECT_EQ(found.data[0].track, 2u);
    EXPECT_EQ(found.data[0].kind, TrackVerdictKind::kMatches);
    EXPECT_EQ(found.data[0].name, kName);
    EXPECT_EQ(found.data[0].pregapSectors, 225u);
    EXPECT_EQ(found.data[0].form, PregapForm::kMode1);
    EXPECT_EQ(found.audio.kind, AudioVerdictKind::kMatches);
    EXPECT_EQ(found.audio.offsetSamples, 0);
}

// Each verdict the status is made of: a dump of the data track alone still
// proves the set; a byte of either track off, or a track that cannot be
// read, is bad; no checksum of any track is no verdict at all.
TEST_F(SetVerify, EachTrackCountsTowardsOneStatus) {
    std::vector<RedumpEntry> dataOnly = {entries[1]};
    SetVerification found = verify(dataOnly);
    EXPECT_EQ(found.status, VerifyStatus::kGood);
    EXPECT_EQ(found.audio.kind, AudioVerdictKind::kNoData);

    EXPECT_EQ(verify({}).status, VerifyStatus::kNoData);

    {
        FakeSystem fake;
        fake.failAt(Call::kReadFile, 1, accessDeniedCode());
        SetVerification unread = verify(dataOnly, fake.calls());
        EXPECT_EQ(unread.status, VerifyStatus::kBad);
        ASSERT_EQ(unread.data.size(), 1u);
        EXPECT_EQ(unread.data[0].kind, TrackVerdictKind::kUnreadable);
        EXPECT_EQ(unread.data[0].errorCode, accessDeniedCode());
    }

    std::string iso = readBytes(folder.file("Track-02.iso"));
    iso[1000] ^= 1;
    writeBytes(folder.file("Track-02.iso"), iso);
    found = verify(entries);
    EXPECT_EQ(found.status, VerifyStatus::kBad);
    EXPECT_EQ(found.data[0].kind, TrackVerdictKind::kNoMatch);
    EXPECT_EQ(found.audio.kind, AudioVerdictKind::kMatches) << "the audio is still the dump's";
    iso[1000] ^= 1;
    writeBytes(folder.file("Track-02.iso"), iso);

    std::string wave = readBytes(folder.file("Track-01.wav"));
    wave[44 + 5000] ^= 1;
    writeBytes(folder.file("Track-01.wav"), wave);
    found = verify(entries);
    EXPECT_EQ(found.status, VerifyStatus::kBad);
    EXPECT_EQ(found.data[0].kind, TrackVerdictKind::kMatches);
    EXPECT_EQ(found.audio.kind, AudioVerdictKind::kNoMatch);
}
