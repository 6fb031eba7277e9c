// Two sets exported into one folder at once, as export --library does, share
// one record (and, batched, one batch that puts both in place): each ends
// recorded with its own files and their CRC-32s, and a run again finds both
// there. The test command runs it under
// ThreadSanitizer too, which finds what the two reach without the record's
// lock.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <thread>
#include <vector>

#include "decode/compressed_tracks.h"
#include "catalogue/device_layouts.h"
#include "platform/text.h"
#include "scan/track_scan.h"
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
