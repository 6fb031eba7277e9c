// The presenter alone: each event in the words its program says it in. The
// window's texts are the described ones, byte for byte; the command line's
// differ only where they speak of its own commands and options.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "report/report_presenter.h"
#include "support/fake_system.h"

namespace {

// One row of the table: an event, the program that tells it and the exact text expected. The event
// only points to its names and its decode fault, so these must live until say() has returned;
// literals and the constant below do.
struct Said {
    const char* what;
    Controls controls;
    Event event;
    std::string text;
};

// Builds a new report and a new presenter for each row, so the text returned holds the words of
// this one event and nothing an earlier row could have left behind. The order of the rows
// therefore doesn't matter.
std::string say(const Said& said) {
    TextReport report;
    ReportPresenter presenter(said.controls, report);
    presenter.tell(said.event);
    return report.text();
}

// A fault that an event can point to, filled in by a lambda called on the spot so that the
// constant can be set field by field and still be const. Fields not named here keep their
// defaults.
const DecodeFault kCut = [] {
    DecodeFault fault;
    fault.kind = DecodeFaultKind::kEndsShort;
    // Fewer samples delivered than promised; the expected line shows both counts in groups, as
    // 1,059,887 of the 1,769,292.
    fault.delivered = 1059887;
    fault.promised = 1769292;
    // Says where the promised count comes from, which the line words as "its tag counts".
    fault.counter = SampleCounter::kTag;
    // Matches the closing "(a cut file)" of the expected line.
    fault.cut = true;
    return fault;
}();

}  // namespace

TEST(ReportPresenter, EachEventInItsProgramsWords) {
    constexpr Controls kWindow = Controls::kWindow, kCommandLine = Controls::kCommandLine;
    const Said cases[] = {
        {"a repair's head", kWindow, event::RepairStarted{"C:\\Sets\\Implode\\", 173, 10},
         "Working Folder:\tC:\\Sets\\Implode\\\r\nGame Title:\tImplode (U)\r\nTracks to Repair:\t10\r\n\r\n"},
        {"a track's name", kWindow, event::TrackStarted{"Track-02.wav"}, "File:\tTrack-02.wav\r\n"},
        {"a size that is right", kWindow, event::TrackSizeCorrect{2751884},
         "Action:\tNone, the file size is correct (2,751,884 bytes).\r\n\r\n"},
        {"a cut", kWindow, event::TrackReduced{10240000},
         "Action:\tReduced the file size by 10,240,000 bytes.\r\n\r\n"},
        {"a pad", kWindow, event::TrackEnlarged{470400},
         "Action:\tEnlarged the file size by 470,400 bytes.\r\n\r\n"},
        {"the sheet", kWindow, event::SheetWritten{"Implode (U).cue"},
         "Action:\tWrote CUE file \"Implode (U).cue\" to disk.\r\n\r\n"},
        {"failures", kWindow, event::RepairFailed{2}, "Failure:\t2 error(s) occured!!\r\n"},
        {"nothing changed", kWindow, event::NoChangesMade{},
         "Your track files are already correctly sized. No changes were made.\r\n"},
        {"success", kWindow, event::RepairSucceeded{}, "Success! Your repaired image is now ready for testing!\r\n"},
        {"a valid header", kWindow, event::WaveVerified{},
         "Action:\tCompleted wave format verification. File is valid.\r\n"},
        {"trailing bytes", kWindow, event::TrailingBytesRemoved{},
         "Action:\tTrailing bytes were detected and removed.\r\n"},
        {"a rate", kWindow, event::InvalidSampleRate{48000},
         "Error:\tInvalid sample rate detected (48000 Hz). Must be 44,100 Hz!\r\n"},
        {"a change beyond the limit, in the window", kWindow,
         event::WaveResizeRefused{.limitBytes = 529200, .changeBytes = 705600, .seconds = 5},
         "Action:\tNone, resizing was aborted. The wave's file size has exceeded the maximum\r\n\tallowed resizing "
         "limit of 529,200 bytes. It needs resizing by 705,600 bytes\r\n\twhich is ~5 seconds worth of actual audio "
         "sound. But, if you really want to\r\n\tbypass the default limit at your own risk, open Trackmend.ini and "
         "change the\r\n\t\"WaveResizeLimitInSeconds\" variable to 5 or more. Then restart the program\r\n\tand try "
         "again. HOWEVER, fair warning, if you need more than 3 seconds worth\r\n\tof audio resizing which is the "
         "default, the wave is probably too damaged and\r\n\tyou should consider getting another one from a better "
         "source...\r\n"},
        {"a change beyond the limit, on the command line", kCommandLine,
         event::WaveResizeRefused{.limitBytes = 529200, .changeBytes = 705600, .seconds = 5},
         "Action:\tNone, resizing was aborted. The wave's file size has exceeded the maximum\r\n\tallowed resizing "
         "limit of 529,200 bytes. It needs resizing by 705,600 bytes\r\n\twhich is ~5 seconds worth of actual audio "
         "sound. But, if you really want to\r\n\tbypass the default limit at your own risk, run the repair again "
         "with\r\n\t--limit 5 or more. HOWEVER, fair warning, if you need more than 3 seconds worth\r\n\tof audio resizing which is the "
         "default, the wave is probably too damaged and\r\n\tyou should consider getting another one from a better "
         "source...\r\n"},
        {"two names of one file", kWindow, event::NamesAreSameFile{.file = "Track-03.wav", .other = "Track-05.wav"},
         "Error:\t'Track-03.wav' and 'Track-05.wav' are the same file (a link to it); each track needs a file of "
         "its own.\r\n\tNothing was changed.\r\n"},
        {"a cut track that cannot be decoded", kCommandLine,
         event::CannotBeDecodedNothingWritten{"Track-01.mp3", kCut},
         "Error:\t'Track-01.mp3' cannot be decoded: it ends after 1,059,887 of the 1,769,292 samples its tag counts "
         "(a cut file). Nothing was written.\r\n"},
        {"files of the export's names, in the window", kWindow, event::ExistsAlready{"/out/G.cue"},
         "Error:\t'/out/G.cue' exists already; nothing was written.\r\n"},
        {"files of the export's names, on the command line", kCommandLine, event::ExistsAlready{"/out/G.cue"},
         "Error:\t'/out/G.cue' exists already; nothing was written (--force replaces it).\r\n"},
        {"an export before a repair, in the window", kWindow, event::ExportNeedsSizes{},
         "Error:\tThe files are not at their title's sizes: Browse and Repair the set before exporting it. Nothing "
         "was written.\r\n"},
        {"an export before a repair, on the command line", kCommandLine, event::ExportNeedsSizes{},
         "Error:\tThe files are not at their title's sizes: 'trackmend repair' brings them there first. Nothing "
         "was written.\r\n"},
        {"audio that stands early, written later", kCommandLine,
         event::AudioShifted{"G (Japan)", -2999},
         "The audio stands at -2999 samples against redump's G (Japan), so it is written 2999 samples later: the "
         "set's own files are untouched.\r\n"},
        {"audio that stands late, written earlier", kCommandLine,
         event::AudioShifted{"G (Japan)", 588},
         "The audio stands at +588 samples against redump's G (Japan), so it is written 588 samples earlier: the "
         "set's own files are untouched.\r\n"},
        {"audio that needs no shift", kCommandLine, event::AudioShifted{"G (Japan)", 0},
         "The audio is written as it is: it matches redump's G (Japan) at +0 samples.\r\n"},
        {"a sheet line beyond MiSTer's", kCommandLine,
         event::SheetBeyondLoader{"mister", SheetLimit::kLine, 141, 127},
         "Error:\tThis disc's sheet would have a line of 141 characters (its files' name is that long), and "
         "MiSTer's loader reads lines of at most 127.\r\n"},
        {"a sheet beyond the Pocket's", kCommandLine,
         event::SheetBeyondLoader{"pocket", SheetLimit::kSheet, 16830, 15871},
         "Error:\tThis disc's sheet would be 16,830 bytes long, one file a track or one for the disc, and the "
         "Pocket's core 0.2.3 reads at most 15,871.\r\n"},
        {"a name beyond MiST's", kCommandLine,
         event::SheetBeyondLoader{"mist", SheetLimit::kFileName, 130, 127},
         "Error:\tThis disc's sheet would name a file of 130 characters, and MiST's loader reads names of at most "
         "127.\r\n"},
        {"a path that makes ares take a game from Japan for one of the USA", kCommandLine,
         event::RegionFromPath{"ares", "/games (USA)/G (Japan)"},
         "Error:\t'/games (USA)/G (Japan)' holds \"(USA)\", which makes ares take this game from Japan for one of "
         "the USA: export it into another folder.\r\n"},
        {"a title the Pocket is reported not to boot", kWindow, event::ReportedNotToBoot{"pocket"},
         "Note:\tThis title is reported not to boot with the Pocket's core 0.2.3; it is exported all the same.\r\n"},
        {"another run's set", kCommandLine, event::WaitingForAnotherRun{"/sets/a/"},
         "Waiting:\tAnother run is working on the set in '/sets/a/'; this one goes on when it has ended.\r\n"},
        {"another run's export folder", kCommandLine, event::WaitingForAnotherRun{"/out/", true},
         "Waiting:\tAnother run is writing into '/out/'; this one goes on when it has ended.\r\n"},
        {"a size that is right again", kWindow, event::TrackSizeCorrectAgain{2751884},
         "Action:\tThe file size is correct again (2,751,884 bytes).\r\n\r\n"},
        {"a track's part after its error", kWindow, event::TrackFailed{},
         "\r\n"},
        {"the sheet's part after its error", kWindow, event::SheetFailed{},
         "\r\n"},
        {"the checks' part after their errors", kWindow, event::ChecksFailed{},
         "\r\n"},
        {"a WAV file that is no CD audio", kWindow, event::WaveFormatWarning{},
         "Warning:\tA wave format error was detected meaning the wave file(s) themselves didn't\r\n"
         "\tmeet the proper requirements to be usable or are invalid to begin with... You can\r\n"
         "\ttry decoding them again, but this time, make sure they're decoded as 16-bit,\r\n"
         "\t2-Channel stereo, 44,100 Hz audio files or you cannot continue. If they are too\r\n"
         "\tbadly damaged or were encoded in anything other than the format I mentioned,\r\n"
         "\tyou must obtain new copies from a better source that properly ripped them...\r\n"},
        {"a repair stopped", kWindow, event::RepairStopped{.tracksDone = 3, .trackCount = 10},
         "Stopped as asked: 3 of 10 tracks were brought to their sizes; the rest are as they were, and no "
         "sheet was written. Repair the set again to finish it.\r\n"},
        {"a wave rewritten", kWindow, event::RewroteWave{2751840},
         "Action:\tRewrote the wave with the 44-byte header of CD audio; its 2,751,840 bytes of audio are "
         "unchanged.\r\n"},
        {"an earlier resize finished", kWindow, event::FinishingEarlierResize{2751884},
         "Action:\tAn earlier resize to 2,751,884 bytes was stopped before it ended; finishing it.\r\n"},
        {"no wave", kWindow, event::InvalidWaveFormat{},
         "Error:\tInvalid wave format detected.\r\n"},
        {"a wave that does not open", kWindow, event::CannotOpenWave{accessDeniedCode()},
         "Error:\tCannot open wave for verification : " + systemText(accessDeniedCode())},
        {"a rewritten wave not put in place", kWindow,
         event::CannotPutRewrittenWave{"Track-04.wav", accessDeniedCode()},
         "Error:\tCannot put the rewritten wave in the place of 'Track-04.wav' : " + systemText(accessDeniedCode())},
        {"a header that cannot be read", kWindow, event::WaveVerificationFailed{accessDeniedCode()},
         "Error:\tWave verification attempt failed : " + systemText(accessDeniedCode())},
        {"a RIFF size", kWindow, event::InvalidRiffSize{},
         "Error:\tInvalid RIFF file size detected.\r\n"},
        {"a sound format", kWindow, event::InvalidSoundFormat{},
         "Error:\tInvalid digital sound format detected.\r\n"},
        {"channels", kWindow, event::InvalidChannelCount{1},
         "Error:\tInvalid number of channels detected (1). Must be 2 for stereo!\r\n"},
        {"bits", kWindow, event::InvalidBitsPerSample{24},
         "Error:\tInvalid bits per sample rate detected (24-bit). Must be 16-bit!\r\n"},
        {"a byte rate", kWindow, event::InvalidByteRate{192000},
         "Error:\tInvalid average bytes of data per second rate detected (192000). Must be 176,400!\r\n"},
        {"a block alignment", kWindow, event::InvalidBlockAlign{6},
         "Error:\tInvalid minimal data size for playing detected (6). Must be 4!\r\n"},
        {"a data chunk too large", kWindow, event::DataChunkTooLarge{4000000000},
         "Error:\tInvalid data chunk size detected (4000000000 bytes). It is too large to be a CD track!\r\n"},
        {"audio that is not PCM", kWindow, event::WaveAudioNotPcm{65534},
         "Error:\tThe wave's audio is not PCM (format 65534), expected 16-bit PCM; the file was left "
         "unchanged.\r\n"},
        {"audio of another rate", kWindow, event::WaveAudioRate{48000},
         "Error:\tThe wave's audio is 48,000 Hz, expected 44,100 Hz; the file was left unchanged.\r\n"},
        {"audio of one channel", kWindow, event::WaveAudioChannels{1},
         "Error:\tThe wave's audio has 1 channel(s), expected 2; the file was left unchanged.\r\n"},
        {"audio of 24 bits", kWindow, event::WaveAudioBits{24},
         "Error:\tThe wave's audio is 24-bit, expected 16-bit; the file was left unchanged.\r\n"},
        {"no chunks of CD audio", kWindow, event::NoCdAudioChunks{"Track-03.wav"},
         "Error:\t'Track-03.wav' is no WAV file of CD audio: it has no readable format and data chunk.\r\n"},
        {"a header that cannot be opened", kWindow, event::CannotOpenToCheckHeader{"Track-03.wav", accessDeniedCode()},
         "Error:\tCannot open 'Track-03.wav' to check its header : " + systemText(accessDeniedCode())},
        {"a header that cannot be read through", kWindow,
         event::CannotReadToCheckHeader{"Track-03.wav", accessDeniedCode()},
         "Error:\tCannot read 'Track-03.wav' to check its header : " + systemText(accessDeniedCode())},
        {"another layout at its size", kWindow, event::OtherLayoutAtSize{"Track-03.wav"},
         "Warning:\t'Track-03.wav' is at its size, but other chunks stand around its audio, which does "
         "not start at byte 44: a repair writes it again with the 44-byte header of CD audio.\r\n"},
        {"more audio than the track", kWindow, event::MoreAudioThanCdTrack{},
         "Error:\tThe wave holds more audio than a CD track can; the file was left unchanged.\r\n"},
        {"free space unknown", kWindow, event::CannotFindFreeSpace{accessDeniedCode()},
         "Error:\tCannot find out how much space is free : " + systemText(accessDeniedCode())},
        {"free space short", kWindow, event::RewriteNeedsFreeSpace{2751884},
         "Error:\tRewriting the wave needs 2,751,884 bytes of free space; the file was left unchanged.\r\n"},
        {"a file not made", kWindow, event::CannotCreate{"Track-03.wav.partial", accessDeniedCode()},
         "Error:\tCannot create 'Track-03.wav.partial' : " + systemText(accessDeniedCode())},
        {"a rewrite that failed", kWindow, event::RewriteFailed{accessDeniedCode()},
         "Error:\tRewriting the wave failed; the file was left unchanged : " + systemText(accessDeniedCode())},
        {"a data track that does not open", kWindow, event::CannotOpenForUpdating{accessDeniedCode()},
         "Error:\tCannot open for updating : " + systemText(accessDeniedCode())},
        {"a data track that cannot be read", kWindow, event::CannotReadDataTrack{accessDeniedCode()},
         "Error:\tCannot read the data track to check it : " + systemText(accessDeniedCode())},
        {"a wave where the data goes", kWindow, event::WaveInDataTrackPlace{},
         "Error:\tThis is a WAV file in the place of a data track; it was left unchanged. The files may not "
         "be in track order, or the set may belong to another title.\r\n"},
        {"a cut that would lose data", kWindow,
         event::DataCutWouldLoseData{.cutTo = 636928, .bytesCut = 4096, .notZero = 2},
         "Error:\tCutting this data track to 636,928 bytes would throw away 4,096 bytes, 2 of them "
         "not zero. The set may belong to another title or edition; the file was left unchanged.\r\n"},
        {"a size out of range", kWindow, event::SizeOutsideRange{.asked = -5, .smallest = 44},
         "Error:\tThe size -5 is outside 44 to 2,147,483,647 bytes; the file was left unchanged.\r\n"},
        {"too large to resize", kWindow, event::TooLargeToResize{},
         "Error:\tFiles of 2 GiB or more cannot be resized; the file was left unchanged.\r\n"},
        {"a resize that failed", kWindow, event::ResizeFailed{accessDeniedCode()},
         "Error:\tResize operation failed : " + systemText(accessDeniedCode())},
        {"a sheet that does not open", kWindow, event::CannotOpenSheet{"Implode (U).cue", accessDeniedCode()},
         "Error: Cannot open 'Implode (U).cue' file for writing : " + systemText(accessDeniedCode())},
        {"a sheet not written", kWindow, event::SheetWriteFailed{accessDeniedCode()},
         "Error: Write operation failed : " + systemText(accessDeniedCode())},
        {"a sheet not put in place", kWindow, event::CannotPutSheetInPlace{"Implode (U).cue", accessDeniedCode()},
         "Error: Cannot put the new sheet in the place of 'Implode (U).cue' : " + systemText(accessDeniedCode())},
        {"a name with a quote", kWindow, event::NameHoldsDoubleQuote{"Track \"02\".wav"},
         "Error:\tThe name 'Track \"02\".wav' holds a double quote or a line break, which a CUE sheet cannot "
         "hold; rename the file. Nothing was changed.\r\n"},
        {"a file that cannot be looked at", kWindow, event::CannotLookAt{"Track-02.wav", accessDeniedCode()},
         "Error:\tCannot look at 'Track-02.wav' : " + systemText(accessDeniedCode())},
        {"no regular file", kWindow, event::NotRegularFile{"Track-02.wav"},
         "Error:\t'Track-02.wav' is not a regular file (a folder, pipe, device or socket, or it is gone).\r\n"
         "\tNothing was changed.\r\n"},
        {"no regular file where the sheet goes", kWindow, event::NotRegularWhereSheetGoes{"Implode (U).cue"},
         "Error:\t'Implode (U).cue' stands where the CUE sheet goes and is not a regular file.\r\n"
         "\tNothing was changed.\r\n"},
        {"a file not looked at after the repair", kWindow,
         event::AfterRepairCannotLookAt{"Track-02.wav", accessDeniedCode()},
         "Error:\tAfter the repair 'Track-02.wav' cannot be looked at : " + systemText(accessDeniedCode())},
        {"a wrong size after the repair", kWindow,
         event::AfterRepairWrongSize{.file = "Track-02.wav", .size = 2751000, .expected = 2751884},
         "Error:\tAfter the repair 'Track-02.wav' has 2,751,000 bytes, not 2,751,884.\r\n"},
        {"a wrong sheet after the repair", kWindow, event::AfterRepairSheetWrong{"Implode (U).cue"},
         "Error:\tAfter the repair the CUE sheet 'Implode (U).cue' does not hold the entries of the set.\r\n"},
        {"a compressed file where the data goes", kWindow, event::CompressedInDataTrackPlace{"Track-01.flac"},
         "Error:\t'Track-01.flac' is compressed audio in the place of a data track; the files may not be "
         "in track order.\r\n"},
        {"a track that cannot be decoded, nothing written", kWindow,
         event::CannotBeDecodedNothingWritten{"Track-01.mp3", kCut},
         "Error:\t'Track-01.mp3' cannot be decoded: it ends after 1,059,887 of the 1,769,292 samples its tag "
         "counts (a cut file). Nothing was written.\r\n"},
        {"a path too long for the decoded file", kWindow, event::PathTooLongToWriteBeside{"/sets/a/Track-01.wav"},
         "Error:\tThe path '/sets/a/Track-01.wav' is too long to write beside; nothing was written.\r\n"},
        {"a decoded size beyond the limit", kWindow,
         event::DecodedSizeBeyondLimit{.file = "Track-01.flac", .audioBytes = 2000000, .trackBytes = 2751840},
         "Error:\t'Track-01.flac' decodes to 2,000,000 bytes of audio where its track holds 2,751,840: more "
         "than the limit allows. Nothing was written; the file may belong to another title.\r\n"},
        {"a decoding that failed for a reason", kWindow,
         event::DecodingFailedBecause{.file = "Track-01.mp3", .wave = "Track-01.wav", .fault = kCut},
         "Error:\tDecoding 'Track-01.mp3' into 'Track-01.wav' failed: it ends after 1,059,887 of the "
         "1,769,292 samples its tag counts (a cut file). Nothing was written.\r\n"},
        {"a decoding that failed", kWindow,
         event::DecodingFailed{.file = "Track-01.flac", .wave = "Track-01.wav", .errorCode = accessDeniedCode()},
         "Error:\tDecoding 'Track-01.flac' into 'Track-01.wav' failed; nothing was written : " +
             systemText(accessDeniedCode())},
        {"a decoded track", kWindow,
         event::Decoded{.file = "Track-01.flac", .wave = "Track-01.wav", .audioBytes = 2751000, .trackBytes = 2751840},
         "Action:\tDecoded 'Track-01.flac' into 'Track-01.wav': 2,751,000 bytes of audio for the track's "
         "2,751,840.\r\n"},
        {"no gapless information", kWindow, event::NoGaplessInformation{"Track-01.mp3"},
         "Warning:\t'Track-01.mp3' carries no gapless information: its start was aligned by the usual "
         "1,105 samples of encoder and decoder delay.\r\n"},
        {"the tracks' part ends", kWindow, event::DecodingEnded{},
         "\r\n"},
        {"a decoding stopped", kWindow, event::DecodingStopped{.decoded = 1, .compressed = 3},
         "Stopped as asked: 1 of 3 compressed tracks were decoded; the rest are as they were. Repair the "
         "set again to finish it.\r\n"},
        {"a track that does not open", kWindow, event::CannotOpenTrack{"Track-02.iso", accessDeniedCode()},
         "Error:\tCannot open 'Track-02.iso' : " + systemText(accessDeniedCode())},
        {"a track changed since checked", kWindow, event::ChangedSinceChecked{"Track-02.iso"},
         "Error:\t'Track-02.iso' changed since it was checked: its header is no longer that of its track.\r\n"},
        {"a track that shrank while it was read", kCommandLine, event::ChangedWhileRead{"Track-02.iso"},
         "Error:\t'Track-02.iso' changed while it was read: it ends before its track's size now.\r\n"},
        {"a track another program holds", kWindow, event::TrackHeld{"Track-02.iso", 32},
         "Error:\tAnother program holds 'Track-02.iso', so it cannot be read now; export the set again once that "
         "program has let it go.\r\n"},
        {"a write that failed", kWindow, event::WritingFailed{"/out/G (Track 1).bin", accessDeniedCode()},
         "Error:\tWriting '/out/G (Track 1).bin' failed : " + systemText(accessDeniedCode())},
        {"a sheet that cannot be written", kWindow, event::CannotWriteSheet{"/out/G.cue", accessDeniedCode()},
         "Error:\tCannot write '/out/G.cue' : " + systemText(accessDeniedCode())},
        {"a data file in an audio track's place", kWindow, event::WrongKindForSlot{"Track-01.iso", true},
         "Error:\t'Track-01.iso' is no WAV track file; the files may not be in track order.\r\n"},
        {"nothing written", kWindow, event::NothingWritten{},
         "Error:\tNothing was written.\r\n"},
        {"an export path too long", kWindow, event::ExportPathTooLong{.folder = "/out/", .name = "G"},
         "Error:\tThe path '/out/G' is too long; nothing was written.\r\n"},
        {"a path not looked at", kWindow, event::CannotTellWhetherExists{"/out/G.cue", accessDeniedCode()},
         "Error:\tCannot tell whether '/out/G.cue' exists; nothing was written : " + systemText(accessDeniedCode())},
        {"a sheet of another set", kWindow, event::SheetOfAnother{"/out/G.cue"},
         "Error:\t'/out/G.cue' names files this export does not write (it may be the set's own sheet); it was "
         "left unchanged and nothing was written.\r\n"},
        {"a file not put in place", kWindow, event::CannotPutInPlace{"/out/G.cue", accessDeniedCode()},
         "Error:\tCannot put '/out/G.cue' in its place : " + systemText(accessDeniedCode())},
        {"a CHD's path too long", kWindow, event::ChdPathTooLong{"/out/G.chd"},
         "Error:\tThe path '/out/G.chd' is too long; nothing was written.\r\n"},
        {"a work folder not made", kWindow, event::CannotMakeWorkFolder{"/out/", accessDeniedCode()},
         "Error:\tCannot make a work folder in '/out/'; nothing was written : " + systemText(accessDeniedCode())},
        {"a work folder not written", kWindow,
         event::CannotWriteIntoWorkFolder{"/out/trackmend-work-1/", accessDeniedCode()},
         "Error:\tCannot write into '/out/trackmend-work-1/'; nothing was written : " + systemText(accessDeniedCode())},
        {"an export folder not made", kWindow, event::CannotMakeExportFolder{"/out/G/", accessDeniedCode()},
         "Error:\tCannot make the folder '/out/G/' : " + systemText(accessDeniedCode())},
        {"an export folder another run holds, in the window", kWindow, event::FolderBusy{"C:\\Out\\"},
         "Error:\tAnother run is writing into 'C:\\Out\\': nothing was written. Export again once that run has "
         "ended.\r\n"},
        {"an export stopped", kWindow, event::ExportStopped{},
         "Stopped as asked: nothing of the export was left behind.\r\n"},
        {"audio at no offset", kWindow, event::AudioOffsetUnverified{},
         "Error:\tThe audio tracks match no redump dump at one read offset, so no offset is corrected (verify "
         "tells which track differs).\r\n"},
        {"no audio to correct", kCommandLine, event::AudioOffsetUnverified{OffsetUncorrected::kNoAudio, 0, ""},
         "Error:\tThe title has no audio tracks, so there is no read offset to correct.\r\n"},
        {"lossy audio not corrected", kCommandLine,
         event::AudioOffsetUnverified{OffsetUncorrected::kLossy, 6, "Track-06.mp3"},
         "Error:\tTrack 06 was decoded from 'Track-06.mp3', which is lossy: its audio cannot match a redump dump "
         "at any read offset, so no offset is corrected.\r\n"},
        {"chdman not run", kWindow, event::ChdmanCouldNotRun{ChdmanStep::kVerifying, accessDeniedCode()},
         "Error:\tchdman (Debian package mame-tools) could not be run to verify the CHD it made : " +
             systemText(accessDeniedCode())},
        {"chdman failed", kWindow, event::ChdmanFailed{ChdmanStep::kMaking, 2, false},
         "Error:\tchdman could not make the CHD (it ended with code 2); it said:\r\n"},
        {"chdman's words", kWindow, event::ChdmanSaid{"\tError: file not found\r\n"},
         "\tError: file not found\r\n"},
    };
    std::set<size_t> worded;
    for (const Said& c : cases) {
        EXPECT_EQ(say(c), c.text) << c.what;
        worded.insert(c.event.index());
    }
    // Every kind is here: one added with its words belongs in the table.
    for (size_t kind = 0; kind < std::variant_size_v<Event>; ++kind) {
        EXPECT_EQ(worded.count(kind), 1u) << "no case of the event kind at " << kind;
    }
}
