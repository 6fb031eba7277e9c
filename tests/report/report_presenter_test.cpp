// The presenter alone: each event in the words its program says it in. The
// window's texts are the described ones, byte for byte; the command line's
// differ only where they speak of its own commands and options.
#include <gtest/gtest.h>

#include <string>

#include "report/report_presenter.h"

namespace {

struct Said {
    const char* what;
    Controls controls;
    Event event;
    std::string text;
};

std::string say(const Said& said) {
    TextReport report;
    ReportPresenter presenter(said.controls, report);
    presenter.tell(said.event);
    return report.text();
}

const DecodeFault kCut = [] {
    DecodeFault fault;
    fault.kind = DecodeFaultKind::kEndsShort;
    fault.delivered = 1059887;
    fault.promised = 1769292;
    fault.counter = SampleCounter::kTag;
    fault.cut = true;
    return fault;
}();

}  // namespace

TEST(ReportPresenter, EachEventInItsProgramsWords) {
    constexpr Controls kWindow = Controls::kWindow, kCommandLine = Controls::kCommandLine;
    const Said cases[] = {
        {"a repair's head", kWindow, {EventKind::kRepairStarted, "C:\\Sets\\Implode\\", nullptr, {173, 10}},
         "Working Folder:\tC:\\Sets\\Implode\\\r\nGame Title:\tImplode (U)\r\nTracks to Repair:\t10\r\n\r\n"},
        {"a track's name", kWindow, {EventKind::kTrackStarted, "Track-02.wav"}, "File:\tTrack-02.wav\r\n"},
        {"a size that is right", kWindow, {EventKind::kTrackSizeCorrect, nullptr, nullptr, {2751884}},
         "Action:\tNone, the file size is correct (2,751,884 bytes).\r\n\r\n"},
        {"a cut", kWindow, {EventKind::kTrackReduced, nullptr, nullptr, {10240000}},
         "Action:\tReduced the file size by 10,240,000 bytes.\r\n\r\n"},
        {"a pad", kWindow, {EventKind::kTrackEnlarged, nullptr, nullptr, {470400}},
         "Action:\tEnlarged the file size by 470,400 bytes.\r\n\r\n"},
        {"the sheet", kWindow, {EventKind::kSheetWritten, "Implode (U).cue"},
         "Action:\tWrote CUE file \"Implode (U).cue\" to disk.\r\n\r\n"},
        {"failures", kWindow, {EventKind::kRepairFailed, nullptr, nullptr, {2}}, "Failure:\t2 error(s) occured!!\r\n"},
        {"nothing changed", kWindow, {EventKind::kNoChangesMade},
         "Your track files are already correctly sized. No changes were made.\r\n"},
        {"success", kWindow, {EventKind::kRepairSucceeded}, "Success! Your repaired image is now ready for testing!\r\n"},
        {"a valid header", kWindow, {EventKind::kWaveVerified},
         "Action:\tCompleted wave format verification. File is valid.\r\n"},
        {"trailing bytes", kWindow, {EventKind::kTrailingBytesRemoved},
         "Action:\tTrailing bytes were detected and removed.\r\n"},
        {"a rate", kWindow, {EventKind::kInvalidSampleRate, nullptr, nullptr, {48000}},
         "Error:\tInvalid sample rate detected (48000 Hz). Must be 44,100 Hz!\r\n"},
        {"a change beyond the limit, in the window", kWindow,
         {EventKind::kWaveResizeRefused, nullptr, nullptr, {529200, 705600, 5}},
         "Action:\tNone, resizing was aborted. The wave's file size has exceeded the maximum\r\n\tallowed resizing "
         "limit of 529,200 bytes. It needs resizing by 705,600 bytes\r\n\twhich is ~5 seconds worth of actual audio "
         "sound. But, if you really want to\r\n\tbypass the default limit at your own risk, open Trackmend.ini and "
         "change the\r\n\t\"WaveResizeLimitInSeconds\" variable to 5 or more. Then restart the program\r\n\tand try "
         "again. HOWEVER, fair warning, if you need more than 3 seconds worth\r\n\tof audio resizing which is the "
         "default, the wave is probably too damaged and\r\n\tyou should consider getting another one from a better "
         "source...\r\n"},
        {"a change beyond the limit, on the command line", kCommandLine,
         {EventKind::kWaveResizeRefused, nullptr, nullptr, {529200, 705600, 5}},
         "Action:\tNone, resizing was aborted. The wave's file size has exceeded the maximum\r\n\tallowed resizing "
         "limit of 529,200 bytes. It needs resizing by 705,600 bytes\r\n\twhich is ~5 seconds worth of actual audio "
         "sound. But, if you really want to\r\n\tbypass the default limit at your own risk, run the repair again "
         "with\r\n\t--limit 5 or more. HOWEVER, fair warning, if you need more than 3 seconds worth\r\n\tof audio resizing which is the "
         "default, the wave is probably too damaged and\r\n\tyou should consider getting another one from a better "
         "source...\r\n"},
        {"two names of one file", kWindow, {EventKind::kNamesAreSameFile, "Track-03.wav", "Track-05.wav"},
         "Error:\t'Track-03.wav' and 'Track-05.wav' are the same file (a link to it); each track needs a file of "
         "its own.\r\n\tNothing was changed.\r\n"},
        {"a cut track that cannot be decoded", kCommandLine,
         {EventKind::kCannotBeDecodedNothingWritten, "Track-01.mp3", nullptr, {}, 0, &kCut},
         "Error:\t'Track-01.mp3' cannot be decoded: it ends after 1,059,887 of the 1,769,292 samples its tag counts "
         "(a cut file). Nothing was written.\r\n"},
        {"files of the export's names, in the window", kWindow, {EventKind::kExistsAlready, "/out/G.cue"},
         "Error:\t'/out/G.cue' exists already; nothing was written.\r\n"},
        {"files of the export's names, on the command line", kCommandLine, {EventKind::kExistsAlready, "/out/G.cue"},
         "Error:\t'/out/G.cue' exists already; nothing was written (--force replaces it).\r\n"},
        {"an export before a repair, in the window", kWindow, {EventKind::kExportNeedsSizes},
         "Error:\tThe files are not at their title's sizes: Browse and Repair the set before exporting it. Nothing "
         "was written.\r\n"},
        {"an export before a repair, on the command line", kCommandLine, {EventKind::kExportNeedsSizes},
         "Error:\tThe files are not at their title's sizes: 'trackmend repair' brings them there first. Nothing "
         "was written.\r\n"},
        {"audio that stands early, written later", kCommandLine,
         {EventKind::kAudioShifted, "G (Japan)", nullptr, {static_cast<uint32_t>(-2999)}},
         "The audio stands at -2999 samples against redump's G (Japan), so it is written 2999 samples later: the "
         "set's own files are untouched.\r\n"},
        {"audio that stands late, written earlier", kCommandLine,
         {EventKind::kAudioShifted, "G (Japan)", nullptr, {588}},
         "The audio stands at +588 samples against redump's G (Japan), so it is written 588 samples earlier: the "
         "set's own files are untouched.\r\n"},
        {"audio that needs no shift", kCommandLine, {EventKind::kAudioShifted, "G (Japan)"},
         "The audio is written as it is: it matches redump's G (Japan) at +0 samples.\r\n"},
        {"a sheet line beyond MiSTer's", kCommandLine,
         {EventKind::kSheetBeyondLoader, "mister", nullptr, {uint64_t(SheetLimit::kLine), 141, 127}},
         "Error:\tThis disc's sheet would have a line of 141 characters (its files' name is that long), and "
         "MiSTer's loader\r\n\treads lines of at most 127.\r\n"},
        {"a sheet beyond the Pocket's", kCommandLine,
         {EventKind::kSheetBeyondLoader, "pocket", nullptr, {uint64_t(SheetLimit::kSheet), 16830, 15871}},
         "Error:\tThis disc's sheet would be 16,830 bytes long, one file a track or one for the disc, and the "
         "Pocket's core 0.2.3\r\n\treads at most 15,871.\r\n"},
        {"a name beyond MiST's", kCommandLine,
         {EventKind::kSheetBeyondLoader, "mist", nullptr, {uint64_t(SheetLimit::kFileName), 130, 127}},
         "Error:\tThis disc's sheet would name a file of 130 characters, and MiST's loader reads names of at most "
         "127.\r\n"},
        {"a path that makes ares take a game from Japan for one of the USA", kCommandLine,
         {EventKind::kRegionFromPath, "ares", "/games (USA)/G (Japan)"},
         "Error:\t'/games (USA)/G (Japan)' holds \"(USA)\", which makes ares take this game from Japan for one of "
         "the USA: export it\r\n\tinto another folder.\r\n"},
        {"a title the Pocket is reported not to boot", kWindow, {EventKind::kReportedNotToBoot, "pocket"},
         "Note:\tThis title is reported not to boot with the Pocket's core 0.2.3; it is exported all the same.\r\n"},
        {"another run's set", kCommandLine, {EventKind::kWaitingForAnotherRun, "/sets/a/"},
         "Waiting:\tAnother run is working on the set in '/sets/a/'; this one goes on when it has ended.\r\n"},
    };
    for (const Said& c : cases) EXPECT_EQ(say(c), c.text) << c.what;
}
