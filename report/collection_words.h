#pragma once
#include <string>

#include "report/controls.h"
#include "work/library_run.h"

// Why an export failed or refused a set, from the failure it returned, in
// the words its report gave it (under controls), its lines joined into one
// for the set's line: both programs' library exports say it.
std::string exportFailureWords(const KeptFault& failure, Controls controls);

// The Windows program's words for what a collection's export did with each
// set of a library, and for the library itself.

// One set's result: exported, already there, or why it was left as it was.
std::string collectedSetWords(const LibrarySet& set);

// One set's status as a check or a repair of a library left it.
std::string checkedSetWords(const LibrarySet& set);

inline constexpr char kLibraryFound[] =
    "Working Folder:\t%s\r\n\r\nThis folder holds no track files itself, but %u folder(s) of sets under it. Export "
    "for... exports each set that fits its title, at its sizes, into one folder for a device, and says what became "
    "of each; a set exported there before is not written again. Verify, in the window's system menu, verifies each "
    "set against redump's checksums.\r\n";
inline constexpr char kLibraryExportHeading[] = "Library:\t%s\r\nDevice:\t\t%s\r\nExport Folder:\t%s\r\n\r\n";
inline constexpr char kLibrarySetLine[] = "Set:\t%s\r\nTitle:\t%s\r\nResult:\t%s\r\n\r\n";
inline constexpr char kLibrarySummary[] =
    "%u set(s): %u exported, %u exported before, %u left as they were, %u failed.\r\n";
inline constexpr char kLibraryChecked[] =
    "%u set(s): %u at their sizes, %u to repair, %u that a repair cannot help, %u without a title.\r\n";
inline constexpr char kLibraryRepaired[] =
    "%u set(s): %u repaired, %u at their sizes already, %u failed, %u left as they were.\r\n";
inline constexpr char kLibrarySetStopped[] = "Stopped as asked: nothing of its export was left behind.";
inline constexpr char kLibraryStopped[] = "Stopped as asked: the sets after the last one above were not looked at.\r\n";
inline constexpr char kLibraryRecordUnreadable[] =
    "Error:\tCannot read '%s', which is no export record: nothing was exported.\r\n";
inline constexpr char kLibraryRecordUnreadableBecause[] = "Error:\tCannot read '%s' : ";
