#pragma once
#include <cstdint>
#include <string>

#include "identify/set_identification.h"
#include "scan/set_listing.h"

// A folder's track files, listed and identified. Names of unequal length
// make their order, and so the tracks, unsure.
struct FolderIdentity {
    SetListing listing;  // kept for a check or repair that follows
    SetIdentification identification;

    bool readable() const { return listing.error == ListingError::kNone; }
};

// The titles a folder's listing fits; the record keeps the listing.
FolderIdentity identifyListing(SetListing listing, uint32_t limitBytes);

// The title to use when exactly one group of equivalent titles fits: the
// member whose title the folder's name holds (its region mark read as J or
// Japan, U or USA), else the group's first; -1 when none or several fit.
int chosenRow(const FolderIdentity& identity);

// The title as the user sees it (UTF-8 on POSIX), and as JSON has it (UTF-8).
std::string shownTitle(int row);
std::string titleUtf8(int row);
