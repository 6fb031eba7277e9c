#pragma once
#include <cstdint>
#include <string>

#include "catalogue/set_identification.h"

// A folder's track files, listed and identified without a word on standard
// output.
struct FolderIdentity {
    bool readable;      // false: the folder could not be read (report holds why)
    bool namesUneven;   // names of unequal length: their order, and so the tracks, are not sure
    SetIdentification identification;
    std::string report;  // what the listing reported
};

// folder ends in the path separator. The track list stays in appState for
// a check or repair that follows.
void identifyFolder(const char* folder, uint32_t limitBytes, FolderIdentity* identity);

// The title to use when exactly one group of equivalent titles fits: the
// member whose title the folder's name holds (its region mark read as J or
// Japan, U or USA), else the group's first; -1 when none or several fit.
int chosenRow(const FolderIdentity& identity, const char* folder);

// The title as the user sees it (UTF-8 on POSIX), and as JSON has it (UTF-8).
std::string shownTitle(int row);
std::string titleUtf8(int row);
