#pragma once
#include <string>

#include "scan/set_listing.h"

// The CUE sheet's name a repair of the title of row writes (kMaxPath bytes).
void sheetNameOf(int row, char* sheetName);

// The first file a repair of the set for the title of row would write whose
// path the system calls cannot take: the sheet's draft, a WAV file's draft
// beside a track, or a decoded track's draft beside its compressed file.
// Empty where every path fits, so that a front end can say so before it
// offers the repair instead of the repair failing file by file.
std::string pathTooLongForRepair(const SetListing& set, int row);
