#pragma once

// The Windows program's own words: its questions, and what its commands say
// in the pane where no engine report speaks. Each sentence flows as the pane
// or the box wraps it; a line break parts paragraphs only.

// Browse, and a file or folder dropped on the window.
inline constexpr char kPathTooLong[] =
    "Error: The path of the file you chose is longer than %d characters, more than this program can open. "
    "Move the set into a folder with a shorter path and Browse again.\r\n";
inline constexpr char kPathNameLost[] =
    "Error: The path '%s' holds characters that this system cannot pass to the program (each '?' stands for "
    "one), so the set cannot be opened. Rename the folder or the files with other letters and Browse again.\r\n";
inline constexpr char kRepairPathTooLong[] =
    "Error: A repair would write '%s', a path longer than %d characters, more than this program can write. "
    "Move the set into a folder with a shorter path and Browse again.\r\n";
inline constexpr char kChooseTheTitle[] =
    "Error: No one title fits the files in '%s'. Choose the set's title in the list, then Browse for it.\r\n";
inline constexpr char kOtherTitleFits[] =
    "The files in this folder do not fit \"%s\", but they fit \"%s\".\r\n\r\nCheck them against \"%s\" instead?";

// A title chosen, or the window closed, over a report.
inline constexpr char kReportLostQuestion[] = "Show another title? The report in the window will be lost.";
inline constexpr char kCloseQuestion[] = "Close Trackmend? The report in the window will be lost.";

// Repair beyond the limit the settings file sets, in seconds of audio as
// the user sets it there.
inline constexpr char kRepairAnywayQuestion[] =
    "'%s' needs %s bytes of audio (%s) added or cut, more than the limit of %s that Trackmend.ini sets. A wave "
    "that far off is probably too damaged, and another from a better source is safer.\r\n\r\nRepair anyway?";
inline constexpr char kNotRepairedAsChosen[] =
    "Not repaired, as you chose: '%s' needs %s bytes of audio (%s) added or cut, more than the limit of %s, and "
    "no file was changed. Repair again and answer Yes to repair it all the same.\r\n";
inline constexpr char kBusy[] =
    "Another run is working on the set in '%s': nothing was changed. Repair it again once that run has ended.\r\n";
inline constexpr char kSecond[] = "1 second";
inline constexpr char kWholeSeconds[] = "%u seconds";
inline constexpr char kSecondsAndHundredths[] = "%u.%02u seconds";

// Export for...: files of the export's names that are there already.
inline constexpr char kReplaceQuestion[] = "'%s' and the export's other files are there already. Replace them?";
inline constexpr char kKeptAsChosen[] =
    "Nothing was written, as you chose: '%s' and the export's other files there were kept as they are.\r\n";

// The Export dialog, where the folder typed cannot be exported into: it
// says why and stays open.
inline constexpr char kExportFolderEmpty[] = "Type or choose the folder to export into.";
inline constexpr char kExportFolderNotWhole[] =
    "'%s' is no whole path. Type the folder's path from its drive, such as C:\\Exports, or choose it with "
    "Browse.";
inline constexpr char kExportFolderIsAFile[] = "'%s' is a file, not a folder. Type or choose a folder to export into.";
inline constexpr char kExportFolderNowhere[] =
    "'%s' is not there, nor is any folder above it: its drive or share may not be connected. Type or choose "
    "another folder.";
inline constexpr char kExportFolderNotWritable[] =
    "This program may not write into '%s'. Type or choose another folder. The system says: %s";
inline constexpr char kExportFolderUnusable[] =
    "That folder's path is too long, or holds characters this program cannot write to. Choose another.";
inline constexpr char kChdmanMissing[] =
    "MAME is not offered: its CHD is made by chdman.exe (from MAME's own download), which is not beside "
    "Trackmend.exe.";

// Open a folder: a set's, or a library's of sets.
inline constexpr char kOpenFolderTitle[] = "Choose the folder of a set, or of a library of sets.";

// Verify against redump's checksums: the built-in data, or a DAT.
inline constexpr char kDatDialogTitle[] = "Choose redump's DAT to verify against.";
inline constexpr char kBuiltInData[] = "the data built into Trackmend";
inline constexpr char kDatUnusable[] = "Error: '%s' cannot be used as redump's DAT: %s.\r\n";
inline constexpr char kVerifyHeading[] = "Working Folder:\t%s\r\nGame Title:\t%s\r\nVerified Against:\t%s\r\n\r\n";
inline constexpr char kVerifyTrack[] = "Track %02u:\t%s\r\n";
inline constexpr char kVerifyVerdict[] = "\r\nVerdict:\t%s: %s.\r\n";
inline constexpr char kVerifyNeedsExact[] =
    "Error: The files in '%s' are not at their title's sizes now: Browse and Repair the set before verifying it.\r\n";
inline constexpr char kVerifyLibraryHeading[] = "Library:\t%s\r\nVerified Against:\t%s\r\n\r\n";
inline constexpr char kVerifyLibrarySummary[] =
    "%u set(s): %u good, %u partial, %u lossy, %u bad, %u without redump data, %u not verified.\r\n";

// Work under way.
inline constexpr char kStopQuestion[] =
    "Stop the work after this track? What is done so far stays done, and nothing is left half done.";
inline constexpr char kStopAndCloseQuestion[] =
    "Trackmend is still at work on the set. Stop after this track and close?\r\n\r\nChoose No to close when "
    "the work is done. Nothing is left half done either way.";
