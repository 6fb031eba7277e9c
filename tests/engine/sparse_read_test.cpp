// A read that skips a sparse file's holes gives the bytes a plain read of
// the file gives, wherever the read begins and ends among its data and its
// holes, and finds a file that ends too soon short.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/sparse_read.h"
#include "platform/system_calls.h"
#include "support/temporary_folder.h"

namespace {

constexpr uint64_t kMiB = 1 << 20;

}  // namespace

TEST(SparseRead, GivesEveryByteAsAPlainReadDoesAndFindsAShortFileShort) {
    TemporaryFolder folder;
    std::string path = folder.file("sparse.iso");
    // 8 MiB: a hole, 1 MiB of bytes at 2 MiB, a hole, bytes in the last MiB
    // but for its end, which is a hole too where the system keeps one.
    {
        std::ofstream out(path, std::ios::binary);
        std::string data(kMiB, '\0');
        for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7 + 1);
        out.seekp(2 * kMiB);
        out.write(data.data(), data.size());
        out.seekp(7 * kMiB);
        out.write(data.data(), data.size() / 2);
    }
    std::filesystem::resize_file(path, 8 * kMiB);
    std::string whole = readBytes(path);
    ASSERT_EQ(whole.size(), 8 * kMiB);
    struct Case {
        uint64_t offset, count;
        bool whole;
    };
    const Case cases[] = {
        {0, kMiB, true},                           // a hole only
        {2 * kMiB, kMiB, true},                    // data only
        {kMiB + 5, 2 * kMiB, true},                // hole, data, hole
        {2 * kMiB + kMiB / 2, 5 * kMiB, true},     // data, hole, data
        {7 * kMiB + 3, kMiB - 3, true},            // data to the hole at the end
        {7 * kMiB, kMiB + 1, false},               // one byte past the end
        {9 * kMiB, 16, false},                     // wholly past the end
    };
    const SystemCalls& system = kNativeSystemCalls;
    FileHandle file = kNoFile;
    ASSERT_TRUE(system.openForReading(path.c_str(), &file));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " +" + std::to_string(c.count));
        std::vector<uint8_t> data(c.count, 0xAA);
        Attempt read = readSkippingHoles(system, file, c.offset, data.data(), uint32_t(c.count));
        EXPECT_EQ(read.done, c.whole);
        EXPECT_EQ(read.errorCode, 0u);
        if (c.whole) {
            EXPECT_EQ(std::string(data.begin(), data.end()), whole.substr(c.offset, c.count));
        }
    }
    system.closeFile(file);
}
