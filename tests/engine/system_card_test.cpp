// A System Card put in its place as every export file is: stopped at any
// system call, or meeting one failure anywhere, and placed again, the card is
// there whole; at no stop does a file stand under the card's name with other
// bytes than the card's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/system_card.h"
#include "platform/text.h"
#include "support/fake_system.h"
#include "support/temporary_folder.h"

namespace {

// Bytes of a card's size: placing them needs no known card.
CardReading aCard() {
    CardReading card;
    card.bytes.resize(kSystemCardSize);
    for (size_t k = 0; k < card.bytes.size(); ++k) card.bytes[k] = static_cast<char>(k * 31 % 253);
    return card;
}

void sweep(void (FakeSystem::*fault)(int, uint32_t), const char* how) {
    CardReading card = aCard();
    TemporaryFolder out;
    // The folder the card goes into is made too, as the Duo's BIOS/ is.
    std::string path = out.path() + "BIOS" + kPathSeparator + "syscard3.pce";
    int calls = 0;
    {
        FakeSystem fake;
        EXPECT_EQ(placeSystemCard(fake.calls(), card, path, false).as, CardPlaced::kPlaced);
        calls = fake.allCalls;
        // At the least: the place looked at, the folder made, the draft
        // created, written, flushed, closed and renamed.
        EXPECT_GE(fake.count(Call::kCreateOrReplace), 1);
        EXPECT_GE(fake.count(Call::kFlushFile), 1);
        EXPECT_GE(fake.count(Call::kRenameReplacing), 1);
    }
    std::filesystem::remove_all(out.path() + "BIOS");
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(std::string(how) + " at call " + std::to_string(n));
        {
            FakeSystem fake;
            (fake.*fault)(n, diskFullCode());
            (void)placeSystemCard(fake.calls(), card, path, false);
        }
        if (std::filesystem::exists(path)) {
            EXPECT_EQ(readBytes(path), card.bytes);
        }
        // The next run finishes it, or finds it done.
        CardPlaced again = placeSystemCard(kNativeSystemCalls, card, path, false).as;
        EXPECT_TRUE(again == CardPlaced::kPlaced || again == CardPlaced::kAlreadyThere);
        EXPECT_EQ(readBytes(path), card.bytes);
        std::filesystem::remove_all(out.path() + "BIOS");
    }
}

}  // namespace

TEST(SystemCardPlacing, ACardStoppedAtAnyCallIsPlacedWholeByTheNextRun) { sweep(&FakeSystem::stopFrom, "stopped"); }

TEST(SystemCardPlacing, ACardWithOneFailingCallIsPlacedWholeByTheNextRun) { sweep(&FakeSystem::failOnly, "failed"); }
