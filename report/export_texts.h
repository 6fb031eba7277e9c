#pragma once

// The words of what the engine tells while it exports a set, one constant a
// text: the presenter picks the text for each event and fills in its facts.

inline constexpr char kErrorCannotOpenTrack[] = "Error:\tCannot open '%s' : ";
inline constexpr char kErrorChangedSinceChecked[] =
    "Error:\t'%s' changed since it was checked: its header is no longer that of its track.\r\n";
inline constexpr char kErrorChangedWhileRead[] =
    "Error:\t'%s' changed while it was read: it ends before its track's size now.\r\n";
inline constexpr char kErrorTrackHeld[] =
    "Error:\tAnother program holds '%s', so it cannot be read now; export the set again once that program has "
    "let it go.\r\n";
inline constexpr char kErrorWritingFailed[] = "Error:\tWriting '%s' failed : ";
inline constexpr char kErrorCannotWriteSheet[] = "Error:\tCannot write '%s' : ";
inline constexpr char kExportedTo[] = "Exported %s to %s\r\n";
inline constexpr char kErrorExportNeedsSizes[] =
    "Error:\tThe files are not at their title's sizes: Browse and Repair the set before exporting it. "
    "Nothing was written.\r\n";
inline constexpr char kExportStopped[] = "Stopped as asked: nothing of the export was left behind.\r\n";
inline constexpr char kErrorExportNeedsRepair[] =
    "Error:\tThe files are not at their title's sizes: 'trackmend repair' brings them there first. "
    "Nothing was written.\r\n";
inline constexpr char kErrorCannotMakeExportFolder[] = "Error:\tCannot make the folder '%s' : ";
inline constexpr char kErrorWrongKindForSlot[] =
    "Error:\t'%s' is no %s track file; the files may not be in track order.\r\n";
inline constexpr char kAudioNotShifted[] =
    "The audio is written as it is: it matches redump's %s at +0 samples.\r\n";
// The offset with its sign as verify tells it, and which way the samples moved.
inline constexpr char kAudioShifted[] =
    "The audio stands at %+d samples against redump's %s, so it is written %d samples %s: the set's own "
    "files are untouched.\r\n";
inline constexpr char kErrorAudioOffsetUnverified[] =
    "Error:\tThe audio tracks match no redump dump at one read offset, so no offset is corrected "
    "(verify tells which track differs).\r\n";
inline constexpr char kErrorNoAudioOffset[] =
    "Error:\tThe title has no audio tracks, so there is no read offset to correct.\r\n";
inline constexpr char kErrorLossyAudioOffset[] =
    "Error:\tTrack %02u was decoded from '%s', which is lossy: its audio cannot match a redump dump at any read "
    "offset, so no offset is corrected.\r\n";
inline constexpr char kErrorNothingWritten[] = "Error:\tNothing was written.\r\n";
inline constexpr char kErrorExportPathTooLong[] = "Error:\tThe path '%s%s' is too long; nothing was written.\r\n";
inline constexpr char kErrorCannotTellWhetherExists[] =
    "Error:\tCannot tell whether '%s' exists; nothing was written : ";
inline constexpr char kErrorExistsAlready[] =
    "Error:\t'%s' exists already; nothing was written (--force replaces it).\r\n";
inline constexpr char kErrorExistsAlreadyInWindow[] = "Error:\t'%s' exists already; nothing was written.\r\n";
inline constexpr char kErrorCannotPutInPlace[] = "Error:\tCannot put '%s' in its place : ";
inline constexpr char kToolOutputLines[] = "%s";
inline constexpr char kErrorChdmanCouldNotRun[] =
    "Error:\tchdman (Debian package mame-tools) could not be run to %s : ";
inline constexpr char kErrorChdmanFailed[] = "Error:\tchdman could not %s (it ended with code %d)%s\r\n";
inline constexpr char kErrorChdPathTooLong[] = "Error:\tThe path '%s' is too long; nothing was written.\r\n";
inline constexpr char kErrorCannotMakeWorkFolder[] =
    "Error:\tCannot make a work folder in '%s'; nothing was written : ";
inline constexpr char kErrorCannotWriteIntoWorkFolder[] = "Error:\tCannot write into '%s'; nothing was written : ";
// What chdman was run for, and how its failure ends, in the two texts above.
inline constexpr char kMakingTheChd[] = "make the CHD";
inline constexpr char kVerifyingTheChd[] = "verify the CHD it made";
inline constexpr char kChdmanShownItself[] = ".";
inline constexpr char kChdmanSaid[] = "; it said:";
inline constexpr char kErrorSheetOfAnother[] =
    "Error:\t'%s' names files this export does not write (it may be the set's own sheet); it was left "
    "unchanged and nothing was written.\r\n";
inline constexpr char kErrorSheetLineBeyondLoader[] =
    "Error:\tThis disc's sheet would have a line of %u characters (its files' name is that long), and %s "
    "reads lines of at most %u.\r\n";
inline constexpr char kErrorSheetBeyondLoader[] =
    "Error:\tThis disc's sheet would be %s bytes long, one file a track or one for the disc, and %s "
    "reads at most %s.\r\n";
inline constexpr char kErrorFileNameBeyondLoader[] =
    "Error:\tThis disc's sheet would name a file of %u characters, and %s reads names of at most %u.\r\n";
inline constexpr char kErrorRegionFromPath[] =
    "Error:\t'%s' holds \"(USA)\", which makes %s take this game from Japan for one of the USA: export it "
    "into another folder.\r\n";
inline constexpr char kReportedNotToBoot[] =
    "Note:\tThis title is reported not to boot with %s; it is exported all the same.\r\n";
inline constexpr char kErrorFolderBusy[] =
    "Error:\tAnother run is writing into '%s': nothing was written. Export again once that run has ended.\r\n";
inline constexpr char kWaitingForAnotherExport[] =
    "Waiting:\tAnother run is writing into '%s'; this one goes on when it has ended.\r\n";
inline constexpr char kWaitingForAnotherRun[] =
    "Waiting:\tAnother run is working on the set in '%s'; this one goes on when it has ended.\r\n";
