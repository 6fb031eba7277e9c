/*
 * Holds expected pane texts with their tabs and CR LF line ends, for comparing whole.
 */
#include "support/report_texts.h"

const char kBikiniGirlsTrackList[] =
    "    --------------------- Specifications ---------------------\r\n"
    "Game Title:\tBikini Girls (U)\r\n"
    "Total Image Size:\t9,205,760 bytes (ISO/2048+WAV)\r\n"
    "Total Track Files:\t1\r\n"
    "\r\n"
    "Track-01.iso\t9,205,760 bytes\r\n";

// Only the folder varies: the caller's set must be one Bikini.iso of 9,205,760 bytes, and folder
// is inserted as given, with no separator added.
std::string bikiniGirlsMatchReport(const std::string& folder) {
    return "Working Folder: " + folder +
           "\r\n\r\n"
           "File:\t\tBikini.iso\r\nCurrent Size:\t9,205,760 bytes\r\nVerified Size:\t9,205,760 bytes\r\n"
           "Size Match:\tOK\r\n\r\n"
           "Total Track Files Analyzed:\t1\r\nTotal Image Size Computed:\t9,205,760 bytes\r\n"
           "Total Verified Image Size:\t9,205,760 bytes\r\n"
           "\r\nNo size-mismatch errors were detected. Your image's TOC is already valid...\r\n";
}
