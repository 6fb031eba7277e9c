#pragma once
#include "report/controls.h"
#include "report/report_log.h"
#include "scan/set_listing.h"

// The report of a scan of set against the title of row, in the words both
// programs show: why the folder gave no set, why its files cannot stand for
// the title (with the files found), or each file's size against its track's
// and the verdict; what to do about wrong sizes is said in the words of the
// controls.
void reportScan(const SetListing& set, int row, Controls controls, ReportSink& report);

// Why each compressed track of the set that cannot be decoded does not,
// one error line each: the scan's report begins with them.
void reportUndecodable(const SetListing& set, ReportSink& report);

// What an entry named like a track is, when it is no regular file: "a
// folder", "a named pipe", ...
const char* entryKindWords(FileKind kind);

// The track list of the title of row: its size, its track count and each
// track's file with its size.
void reportTitleTrackList(int row, ReportSink& report);
