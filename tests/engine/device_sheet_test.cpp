// The sheet a device's loader gets: one file a track where the loader reads
// that sheet whole, one file for the disc where only that one keeps within
// its limits, none where neither does; WAV files where the device takes them.
#include <gtest/gtest.h>

#include <string>

#include "disc/disc_layout.h"
#include "export/cue_sheet.h"
#include "catalogue/device_layouts.h"

namespace {

constexpr int kSixTracks = 4;              // A. III (J): audio, data, four audio
constexpr int kNinetyNineTracks = 61;      // Cosmic Fantasy (J)

const DeviceLayout& device(const char* name) { return *deviceLayoutNamed(name); }

}  // namespace

TEST(DeviceSheets, EachLoaderGetsTheFilesWhoseSheetItReadsWhole) {
    struct Case {
        const char* what;
        const char* device;
        int row;
        size_t nameLength;
        bool fits;
        BinFiles files;
        uint32_t longestLine, bytes, longestFileName;  // of the sheet chosen, or of the device's own form's
    };
    // A line is `FILE "NAME (Track N).bin" BINARY`: the name and 28
    // characters (29 with two digits), or the name and 18 for one BIN.
    const Case cases[] = {
        {"MiSTer: a line of 127 characters", "mister", kSixTracks, 99, true, BinFiles::kOnePerTrack, 127, 1071, 113},
        {"MiSTer: one of 128, one BIN then", "mister", kSixTracks, 100, true, BinFiles::kOneForTheDisc, 118, 417, 104},
        {"MiSTer: 132 even in one BIN", "mister", kSixTracks, 114, false, BinFiles::kOnePerTrack, 142, 1161, 128},
        {"the Pocket: 99 lines of 127, 16 KiB", "pocket", kNinetyNineTracks, 98, true, BinFiles::kOneForTheDisc,
         116, 4256, 102},
        {"the Pocket: 99 tracks of a short name", "pocket", kNinetyNineTracks, 40, true, BinFiles::kOnePerTrack, 69,
         11167, 55},
        {"the Pocket: a name too long for any line", "pocket", kSixTracks, 110, false, BinFiles::kOnePerTrack, 138,
         1137, 124},
        {"MiST: one file's name of 127 characters", "mist", kSixTracks, 123, true, BinFiles::kOneForTheDisc, 141,
         440, 127},
        {"MiST: one of 128", "mist", kSixTracks, 124, false, BinFiles::kOneForTheDisc, 142, 441, 128},
        {"libretro reads any sheet", "libretro", kNinetyNineTracks, 200, true, BinFiles::kOnePerTrack, 229, 27007,
         215},
    };
    // The Pocket's 99 files a track would need a sheet past its limit.
    SheetMeasure split = measureSheet(cueSheetText(
        titleLayout(kNinetyNineTracks),
        trackFileNames(std::string(98, 'N'), kNinetyNineTracks, BinFiles::kOnePerTrack, AudioFiles::kBinary), false));
    EXPECT_EQ(split.bytes, 16909u);
    for (const Case& c : cases) {
        SheetFit fit = sheetFitFor(device(c.device), titleLayout(c.row), std::string(c.nameLength, 'N'), false);
        EXPECT_EQ(fit.fits, c.fits) << c.what;
        EXPECT_EQ(fit.files, c.files) << c.what;
        EXPECT_EQ(fit.measure.longestLine, c.longestLine) << c.what;
        EXPECT_EQ(fit.measure.bytes, c.bytes) << c.what;
        EXPECT_EQ(fit.measure.longestFileName, c.longestFileName) << c.what;
    }
}

TEST(DeviceSheets, TheDuoGetsItsAudioAsWaveFiles) {
    std::vector<std::string> names = trackFileNames("G", kSixTracks, BinFiles::kOnePerTrack, AudioFiles::kWave);
    EXPECT_EQ(names, (std::vector<std::string>{"G (Track 1).wav", "G (Track 2).bin", "G (Track 3).wav",
                                               "G (Track 4).wav", "G (Track 5).wav", "G (Track 6).wav"}));
    EXPECT_EQ(cueSheetText(titleLayout(kSixTracks), names, false).substr(0, 170),
              "FILE \"G (Track 1).wav\" WAVE\r\n"
              "  TRACK 01 AUDIO\r\n"
              "    INDEX 01 00:00:00\r\n"
              "FILE \"G (Track 2).bin\" BINARY\r\n"
              "  TRACK 02 MODE1/2352\r\n"
              "    INDEX 00 00:00:00\r\n"
              "    INDEX 01 00:02:74\r\n");
    // One file for the disc is a BIN whatever the audio would be.
    EXPECT_EQ(trackFileNames("G", kSixTracks, BinFiles::kOneForTheDisc, AudioFiles::kWave),
              std::vector<std::string>{"G.bin"});
    EXPECT_EQ(sheetFitFor(device("duo"), titleLayout(kSixTracks), "G", false).files, BinFiles::kOnePerTrack);
}

TEST(DeviceSheets, AMeasureCountsLinesWithoutTheirEndsAndNamesBetweenQuotes) {
    SheetMeasure measure = measureSheet("FILE \"a b.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    EXPECT_EQ(measure.longestLine, 21u);
    EXPECT_EQ(measure.bytes, 64u);
    EXPECT_EQ(measure.longestFileName, 7u);
}
