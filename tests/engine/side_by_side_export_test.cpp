// Two sets exported into one folder at once, as export --library does, share
// one record (and, batched, one batch that puts both in place): each ends
// recorded with its own files and their CRC-32s, and a run again finds both
// there; a fault in one thread's export stays in its own set. The test
// command runs it under ThreadSanitizer too, which finds what the two reach
// without the record's lock.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "decode/compressed_tracks.h"
#include "catalogue/device_layouts.h"
#include "platform/text.h"
#include "scan/track_scan.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "support/test_run.h"
#include "support/title_sets.h"
#include "verify/redump_entry.h"
#include "work/collection_export.h"
#include "work/export_batch.h"

namespace {

// Bomberman '94 Taikenban (J) and Deden no Den (J): an audio track, then a data track.
constexpr int kRows[] = {33, 77};

uint32_t crcOf(const std::string& bytes) {
    return static_cast<uint32_t>(crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                       static_cast<uInt>(bytes.size())));
}

}  // namespace

TEST(SideBySideExport, TwoSetsExportedAtOnceShareOneRecord) {
    TemporaryFolder sets[2], out;
    SetListing listings[2];
    std::vector<RedumpEntry> entries[2];
    for (int k = 0; k < 2; ++k) {
        writeTitleSet(sets[k], kRows[k]);
        TestRun run;
        listings[k] = listTrackFiles(run, (sets[k].path() + kPathSeparator).c_str(), compressedTracks());
        entries[k] = builtInRedumpEntries(kRows[k]);
    }
  for (bool batched : {false, true}) {
    std::string target = out.path() + kPathSeparator + (batched ? "batched" : "each") + kPathSeparator;
    for (CollectedAs expected : {CollectedAs::kExported, CollectedAs::kAlreadyThere}) {
        SCOPED_TRACE(std::string(batched ? "batched, " : "") + std::to_string(static_cast<int>(expected)));
        ExportRecord record;
        ASSERT_TRUE(record.load(kNativeSystemCalls, target));
        ExportBatch batch(&record);
        CollectionExport done[2];
        std::vector<std::thread> exports;
        for (int k = 0; k < 2; ++k) {
            exports.emplace_back([&, k] {
                UnheardEvents unheard;
                DeviceExportRequest request{listings[k], kRows[k], *deviceLayoutNamed("mister"), target, entries[k],
                                            ExistingFiles::kKept, ToolOutput::kKeptForErrors};
                // One run's two exports, as a library's run holds the folder's lock for both.
                request.folderLock = FolderLocking::kTheCallers;
                done[k] = exportToCollection(RunContext{kNativeSystemCalls, unheard}, request, &record, false,
                                             batched ? &batch : nullptr);
            });
        }
        for (std::thread& thread : exports) thread.join();
        if (batched && expected == CollectedAs::kExported) {
            for (const ExportBatch::Placed& placed :
                 batch.place(kNativeSystemCalls, {listings[1].folder, listings[0].folder})) {
                EXPECT_EQ(placed.as, CollectedAs::kExported) << placed.set;
            }
        }
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(done[k].as, expected) << k;
            EXPECT_EQ(done[k].awaitingPlace, batched && expected == CollectedAs::kExported) << k;
            ExportRecord::Entry entry;
            ASSERT_TRUE(record.find(listings[k].folder, "mister", &entry)) << k;
            EXPECT_TRUE(entry.ended);
            ASSERT_EQ(entry.files.size(), 3u);  // two BIN files and the sheet
            for (const ExportRecord::File& file : entry.files) {
                std::string bytes = readBytes(target + file.path);
                EXPECT_EQ(file.size, bytes.size()) << file.path;
                EXPECT_TRUE(file.checksummed);
                EXPECT_EQ(file.crc, crcOf(bytes)) << file.path;
            }
        }
    }
  }
}

// Each thread's export through a fake of its own: the disk fills up under
// one set's first write alone, and the other set beside it is exported and
// recorded whole, the failed one neither recorded ended nor left as drafts.
TEST(SideBySideExport, ADiskFullForOneSetLeavesTheOtherWhole) {
    TemporaryFolder sets[2], out;
    SetListing listings[2];
    std::vector<RedumpEntry> entries[2];
    for (int k = 0; k < 2; ++k) {
        writeTitleSet(sets[k], kRows[k]);
        TestRun run;
        listings[k] = listTrackFiles(run, (sets[k].path() + kPathSeparator).c_str(), compressedTracks());
        entries[k] = builtInRedumpEntries(kRows[k]);
    }
    std::string target = out.path() + kPathSeparator;
    ExportRecord record;
    ASSERT_TRUE(record.load(kNativeSystemCalls, target));
    FakeSystem systems[2];
    systems[0].failAt(Call::kWriteFile, 3, diskFullCode());  // the first two are the record's and its copy's
    CollectionExport done[2];
    std::vector<std::thread> exports;
    for (int k = 0; k < 2; ++k) {
        exports.emplace_back([&, k] {
            UnheardEvents unheard;
            DeviceExportRequest request{listings[k], kRows[k], *deviceLayoutNamed("mister"), target, entries[k],
                                        ExistingFiles::kKept, ToolOutput::kKeptForErrors};
            done[k] = exportToCollection(RunContext{systems[k].calls(), unheard}, request, &record, false);
        });
    }
    for (std::thread& thread : exports) thread.join();
    EXPECT_EQ(done[0].as, CollectedAs::kFailed);
    EXPECT_EQ(done[1].as, CollectedAs::kExported);
    EXPECT_EQ(systems[1].count(Call::kFlushFile), systems[1].count(Call::kRenameReplacing));
    ExportRecord::Entry entry;
    EXPECT_FALSE(record.find(listings[0].folder, "mister", &entry) && entry.ended);
    ASSERT_TRUE(record.find(listings[1].folder, "mister", &entry));
    EXPECT_TRUE(entry.ended);
    std::set<std::string> written;
    for (const ExportRecord::File& file : entry.files) {
        std::string bytes = readBytes(target + file.path);
        EXPECT_EQ(file.crc, crcOf(bytes)) << file.path;
        written.insert(file.path);
    }
    written.insert(ExportRecord::kFileName);
    written.insert(ExportRecord::kCopyName);
    std::set<std::string> found;
    for (const auto& file : std::filesystem::recursive_directory_iterator(target)) {
        if (file.is_regular_file()) found.insert(file.path().string().substr(target.size()));
    }
    EXPECT_EQ(found, written);
}
