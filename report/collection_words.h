#pragma once
#include <string>

#include "work/collection_export.h"

// The Windows program's words for what a collection's export did with each
// set of a library, and for the library itself.

// The first error a set's report told, without its "Error:" and tab, its
// lines (each begun with a TAB) joined into one; empty for none.
std::string firstErrorOf(const std::string& report);

// One set's result: exported, already there, or why it was left as it was.
// report is what the set's export told (its first error says why it failed).
std::string collectedSetWords(const CollectedSet& set, const std::string& report);

// Why a set no one title was chosen for was left as it was.
const char* unidentifiedSetWords(SetStatus status);

inline constexpr char kLibraryFound[] =
    "Working Folder:\t%s\r\n\r\nThis folder holds no track files itself, but %u folder(s) of sets under it. Export "
    "for... exports each set that fits its title, at its sizes, into one folder for a device, and says what became "
    "of each; a set exported there before is not written again.\r\n";
inline constexpr char kLibraryExportHeading[] = "Library:\t%s\r\nDevice:\t\t%s\r\nExport Folder:\t%s\r\n\r\n";
inline constexpr char kLibrarySetLine[] = "Set:\t%s\r\nTitle:\t%s\r\nResult:\t%s\r\n\r\n";
inline constexpr char kLibrarySummary[] =
    "%u set(s): %u exported, %u exported before, %u left as they were, %u failed.\r\n";
inline constexpr char kLibrarySetStopped[] = "Stopped as asked: nothing of its export was left behind.";
inline constexpr char kLibraryStopped[] = "Stopped as asked: the sets after the last one above were not looked at.\r\n";
inline constexpr char kLibraryRecordUnreadable[] =
    "Error:\tCannot read '%s', which is no export record: nothing was exported.\r\n";
inline constexpr char kLibraryRecordUnreadableBecause[] = "Error:\tCannot read '%s' : ";
