#pragma once
#include <string>

// Whole pane texts that several tests expect, byte for byte.

// The track list view of row 26, "Bikini Girls (U)".
extern const char kBikiniGirlsTrackList[];

// The report of a scan that finds one file, Bikini.iso, of the right size for
// row 26 in folder (given with its separator at the end).
std::string bikiniGirlsMatchReport(const std::string& folder);
