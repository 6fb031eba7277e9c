// A fix DAT: the Logiqx text of a DAT's games, every name escaped and what
// XML cannot hold replaced; the places it is never written to; and its file
// put in place so that a stop at any call leaves the old file or the new one,
// never a name without its bytes.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "support/fake_system.h"
#include "support/temporary_folder.h"
#include "verify/logiqx_text.h"
#include "work/fix_dat.h"

TEST(FixDat, ItsTextHoldsEachGameWholeAndOnlyWhatXmlCanHold) {
    DatFile dat;
    dat.header = {DatElement{"name", {}, "Set & Co"}, DatElement{"clrmamepro", {{"forcenodump", "required"}}, ""}};
    dat.games.push_back(DatGame{{{"name", "First"}}, {DatElement{"rom", {{"name", "First.bin"}, {"size", "2352"}}, ""}}});
    dat.games.push_back(DatGame{
        {{"name", "Bell\x07 \"<Two>\" 'x' (Japan)"}, {"id", "7"}},
        {DatElement{"description", {}, "Tab\there\nand CR\r, a stray \xFF byte, caf\xC3\xA9"},
         DatElement{"bad key", {}, "\xEF\xBF\xBF"},
         DatElement{"rom",
                    {{"name", "Two.cue"}, {"size", "98"}, {"crc", "0123abcd"}, {"md5", "m"}, {"sha1", "s"}},
                    ""}}});
    LogiqxText fix = logiqxText(dat, {1, 0}, "what it is");
    EXPECT_EQ(fix.text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
              "\"http://www.logiqx.com/dats/datafile.dtd\">\n"
              "<!-- what it is -->\n"
              "<datafile>\n"
              "\t<header>\n"
              "\t\t<name>Set &amp; Co</name>\n"
              "\t\t<clrmamepro forcenodump=\"required\"/>\n"
              "\t</header>\n"
              "\t<game name=\"Bell\xEF\xBF\xBD &quot;&lt;Two&gt;&quot; &apos;x&apos; (Japan)\" id=\"7\">\n"
              "\t\t<description>Tab&#9;here&#10;and CR&#13;, a stray \xEF\xBF\xBD byte, caf\xC3\xA9</description>\n"
              "\t\t<bad_key>\xEF\xBF\xBD</bad_key>\n"
              "\t\t<rom name=\"Two.cue\" size=\"98\" crc=\"0123abcd\" md5=\"m\" sha1=\"s\"/>\n"
              "\t</game>\n"
              "\t<game name=\"First\">\n"
              "\t\t<rom name=\"First.bin\" size=\"2352\"/>\n"
              "\t</game>\n"
              "</datafile>\n");
    EXPECT_EQ(fix.replaced, (std::vector<std::string>{"Bell\x07 \"<Two>\" 'x' (Japan)",
                                                      "Tab\there\nand CR\r, a stray \xFF byte, caf\xC3\xA9", "bad key",
                                                      "\xEF\xBF\xBF"}));
}

#ifndef _WIN32
// Only a name where nothing stands, or a regular file of its own: never the
// DAT it is made from (under any of its names), a link, or what is no file.
// Links, pipes and devices as POSIX systems make them (a Windows reparse
// point is a link by the same status, not made here).
TEST(FixDat, ItIsWrittenOnlyWhereAFileOfItsOwnMayStand) {
    TemporaryFolder folder;
    std::string dat = folder.file("source.dat"), other = folder.file("other.dat");
    writeBytes(dat, "<datafile/>");
    writeBytes(other, "old");
    ASSERT_EQ(link(dat.c_str(), folder.file("hard.dat").c_str()), 0);
    ASSERT_EQ(symlink(other.c_str(), folder.file("soft.dat").c_str()), 0);
    ASSERT_EQ(symlink(dat.c_str(), folder.file("soft-source.dat").c_str()), 0);
    ASSERT_EQ(symlink(folder.file("nowhere").c_str(), folder.file("broken.dat").c_str()), 0);
    ASSERT_EQ(mkfifo(folder.file("pipe.dat").c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string path;
        FixDatRefusal refusal;
    } cases[] = {
        {"a name where nothing stands", folder.file("new.dat"), FixDatRefusal::kNone},
        {"a regular file", other, FixDatRefusal::kNone},
        {"the DAT itself", dat, FixDatRefusal::kTheDat},
        {"another name of the DAT", folder.file("hard.dat"), FixDatRefusal::kTheDat},
        {"a link to the DAT", folder.file("soft-source.dat"), FixDatRefusal::kTheDat},
        {"a link to another file", folder.file("soft.dat"), FixDatRefusal::kLink},
        {"a link that leads nowhere", folder.file("broken.dat"), FixDatRefusal::kLink},
        {"a folder", folder.path(), FixDatRefusal::kFolder},
        {"a named pipe", folder.file("pipe.dat"), FixDatRefusal::kPipe},
        {"a device", "/dev/null", FixDatRefusal::kDevice},  // only looked at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fixDatPlace(kNativeSystemCalls, c.path, dat).refusal, c.refusal);
    }
    // A refused place is left as it was.
    EXPECT_EQ(writeFixDat(kNativeSystemCalls, folder.file("soft.dat"), "new", dat).refusal, FixDatRefusal::kLink);
    EXPECT_EQ(writeFixDat(kNativeSystemCalls, dat, "new", dat).refusal, FixDatRefusal::kTheDat);
    EXPECT_EQ(readBytes(other), "old");
    EXPECT_EQ(readBytes(dat), "<datafile/>");
    struct stat link;
    ASSERT_EQ(lstat(folder.file("soft.dat").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}
#endif

// Stopped at any call, as if the process had died there, the file's name
// holds the old file or the new one whole. The draft is flushed before it
// is renamed, and the file is flushed again under its name once renamed.
TEST(FixDat, AStopAtAnyCallLeavesTheOldFileOrTheNewOneWhole) {
    TemporaryFolder folder;
    std::string path = folder.file("fix.dat"), dat = folder.file("source.dat");
    const std::string older(5000, 'o'), newer(7000, 'n');
    writeBytes(dat, "<datafile/>");
    int calls = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("stopped at call " + std::to_string(n));
        writeBytes(path, older);
        {
            FakeSystem fake;
            fake.stopFrom(n, diskFullCode());
            (void)writeFixDat(fake.calls(), path, newer, dat);
            calls = fake.allCalls;
        }
        std::string there = readBytes(path);
        EXPECT_TRUE(there == older || there == newer) << there.size() << " bytes";
        if (HasFailure() || n > calls) break;
    }
    EXPECT_GE(calls, 8);
    FakeSystem fake;
    std::vector<Call> order;
    fake.beforeCall = [&order](Call call, int) {
        if (call == Call::kFlushFile || call == Call::kRenameReplacing || call == Call::kOpenForUpdating) {
            order.push_back(call);
        }
    };
    EXPECT_EQ(writeFixDat(fake.calls(), path, newer, dat).refusal, FixDatRefusal::kNone);
    EXPECT_EQ(readBytes(path), newer);
    EXPECT_FALSE(fileExists(path + ".partial"));
    EXPECT_EQ(order, (std::vector<Call>{Call::kFlushFile, Call::kRenameReplacing, Call::kOpenForUpdating,
                                        Call::kFlushFile}));
}
