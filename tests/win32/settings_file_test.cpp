// The settings steps against real INI files through the real profile calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "shell/app_state.h"
#include "shell/settings_file.h"
#include "support/temporary_folder.h"

namespace {

// Fixture for the tests that go through a real INI file. Each test gets its own temporary folder,
// built before SetUp runs, and the global appState is pointed at a file in it, so write, read and
// the functions under test share one path.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(appState.settingsPath, folder.file("Trackmend.ini").c_str());
        // Zero is no valid result here, so a limit seen later must come from the call under test.
        appState.waveResizeLimitBytes = 0;
    }

    void write(const char* key, const char* value) {
        WritePrivateProfileStringA("TrackmendSettings", key, value, appState.settingsPath);
    }

    std::string read(const char* key) {
        char value[300];
        // The default text tells an absent key from one stored with an empty value.
        GetPrivateProfileStringA("TrackmendSettings", key, "<missing>", value, sizeof value, appState.settingsPath);
        return value;
    }

    TemporaryFolder folder;
};

}  // namespace

// Parsing skips leading white space, takes one sign at most and stops at the first non-digit.
// Overflow keeps the low 32 bits: 99999999999 - 23 * 4294967296 = 1215752191.
TEST(ParseDecimal, FollowsTheSettingsFileRules) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"", 0},
        {"3", 3},
        {"+7", 7},
        {"--5", 0},
        {"\t-5", -5},
        {" \r\n\v\f 42", 42},
        {"120px", 120},
        {"px120", 0},
        {"\xA0" "7", 0},  // bytes from 128 up are no white space
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},  // wraps in signed 32-bit arithmetic
        {"4294967296", 0},
        {"99999999999", 1215752191},
        {"-2147483648", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

// The last three characters go whatever they are, so "tool.ex" loses its dot as well and gives
// "toolini"; a path shorter than three stays as it is.
TEST(SettingsPath, ReplacesTheLastThreeCharactersWithinTheBuffer) {
    struct Case {
        std::string modulePath;
        std::string settingsPath;
    } cases[] = {
        {"C:\\Games\\Trackmend.exe", "C:\\Games\\Trackmend.ini"},
        {"C:\\Tools\\tool.ex", "C:\\Tools\\toolini"},
        {"ab", "ab"},
    };
    for (const Case& c : cases) {
        char path[kMaxPath] = {};
        std::strcpy(path, c.modulePath.c_str());
        settingsPathFromModulePath(path, static_cast<uint32_t>(c.modulePath.size()));
        EXPECT_EQ(std::string(path), c.settingsPath);
    }
    // A module path that filled the buffer: the text stays inside it.
    char full[kMaxPath];
    // No terminator is left in the buffer, so the call has to work from the length and write its
    // own: kMaxPath - 4 kept characters, "ini" and the final null fill it exactly.
    std::memset(full, 'x', sizeof full);
    settingsPathFromModulePath(full, kMaxPath);
    EXPECT_EQ(std::string(full), std::string(kMaxPath - 4, 'x') + "ini");
}

TEST_F(SettingsFile, MissingOrUnusableLimitIsRewrittenAsThreeSeconds) {
    struct Case {
        const char* stored;  // null: no key at all
    } cases[] = {{nullptr}, {"0"}, {""}, {"three"}};
    for (const Case& c : cases) {
        // The previous case left a rewritten "3" behind, which would hide the missing key.
        DeleteFileA(appState.settingsPath);
        if (c.stored != nullptr) write("WaveResizeLimitInSeconds", c.stored);
        readWaveResizeLimit();
        // 3 seconds * 176400 bytes per second.
        EXPECT_EQ(appState.waveResizeLimitBytes, 529200u) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(read("WaveResizeLimitInSeconds"), "3");
    }
}

// A limit outside 1 to 600 seconds would wrap (a negative one switching the
// safety check off): it counts as the default, and the file keeps it.
TEST_F(SettingsFile, StoredLimitIsMultipliedWithinItsRangeWithoutWriting) {
    // Unchecked, 24348 * 176400 = 4294987200 would wrap to 19904 bytes in 32 bits.
    struct Case {
        const char* stored;
        uint32_t bytes;
    } cases[] = {{"10", 1764000u}, {"600", 105840000u}, {"-1", 529200u}, {"-5", 529200u},
                 {"601", 529200u},  {"24348", 529200u}};
    for (const Case& c : cases) {
        write("WaveResizeLimitInSeconds", c.stored);
        std::string before = readBytes(appState.settingsPath);
        readWaveResizeLimit();
        EXPECT_EQ(appState.waveResizeLimitBytes, c.bytes) << c.stored;
        EXPECT_EQ(readBytes(appState.settingsPath), before);
    }
}

TEST_F(SettingsFile, UnwritableSettingsFileIsNoError) {
    // The profile calls create a missing file but not missing folders, so the default can't be
    // stored.
    std::strcpy(appState.settingsPath, folder.file("missing\\folder\\Trackmend.ini").c_str());
    readWaveResizeLimit();
    EXPECT_EQ(appState.waveResizeLimitBytes, 529200u);
    EXPECT_FALSE(fileExists(folder.file("missing")));
}

TEST_F(SettingsFile, LastPathBecomesTheCurrentFolderWhenItExists) {
    TemporaryFolder last;
    char before[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    // A folder that doesn't exist must leave the current one alone.
    write("LastPath", (folder.path() + "gone\\").c_str());
    applyLastPath();
    char now[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, now);
    EXPECT_STREQ(now, before);

    write("LastPath", last.path().c_str());
    applyLastPath();
    GetCurrentDirectoryA(MAX_PATH, now);
    // Windows reports the current folder without a trailing backslash, unless it is a drive's
    // root.
    EXPECT_EQ(std::string(now) + "\\", last.path());
    // The current folder belongs to the whole process, and Windows won't remove a folder in use as
    // one, so this comes before last is destroyed.
    SetCurrentDirectoryA(before);
}
