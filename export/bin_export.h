#pragma once
#include <cstdint>

#include <vector>

#include "core/progress.h"
#include "export/cd_sector.h"
#include "export/device_layouts.h"
#include "report/report_log.h"
#include "scan/set_listing.h"

// Whether files of the export's names that exist already may be replaced.
enum class ExistingFiles { kKept, kReplaced };

// A data track's pregap as a dump of its disc has it: what a comparison with
// the dump found.
struct DataPregap {
    uint32_t track;  // from 0
    uint32_t sectors;
    PregapForm form;
};

// What an export writes and where: the set of the title of row, which a scan
// found to fit it, into folder (ending in the path separator) under name.
// progress, when given, hears after every block how far the export of each
// track is, in sectors. pregaps: the data tracks' pregaps found in a dump;
// every other data track's pregap is as exportedTrackLayout says, in Mode 1.
struct ExportJob {
    const SetListing& set;
    int row;
    const char* folder;
    const char* name;
    ExistingFiles existing;
    Progress* progress;
    ReportSink& report;
    std::vector<DataPregap> pregaps = {};
    BinFiles files = BinFiles::kOnePerTrack;
};

// Writes the set, every file at its table size, in redump's BIN/CUE layout into folder (ending in the path
// separator): one "NAME (Track NN).bin" a track and the sheet "NAME.cue"; or,
// with files kOneForTheDisc, the same sectors one track after another in
// "NAME.bin", the sheet giving each track's INDEX 00 and 01 in it.
// Data tracks become Mode 1 sectors of 2352 bytes, audio tracks their raw
// samples; each pregap (and the lead-in of the three discs that have one)
// lies inside its track's file under INDEX 00. No file that exists is
// replaced unless that is allowed, or an earlier export of the same name was
// stopped before it ended. Every file is written beside its place and renamed
// into it once all are written. Returns the number of failures (0 or 1).
uint32_t exportBinCue(const ExportJob& job);

// How the export lays out track k's file (from 0) of the title of row, in
// sectors: the gap before the track that the file holds under INDEX 00, the
// track's own sectors, and the silence after an audio track's samples that
// belongs to the gap before the next. redump keeps a data track's pregap at
// the length its dump of the disc has (224 or 150 sectors for some discs,
// where the gap is 225): the file of a mapped disc's data track holds that
// many (or as many as found, where pregaps has the track), and the audio
// track before it the rest, so that every address stays the table of
// contents'.
struct TrackFileLayout {
    uint32_t pregap;
    uint32_t sectors;
    uint32_t trailingSilence;
};

TrackFileLayout exportedTrackLayout(int row, uint32_t k, const std::vector<DataPregap>& pregaps = {});

// Whether every track file of the set is what its slot needs, as it
// is: an ISO for a data track, a WAV file of CD audio in the canonical layout
// for an audio track. Reports each that is not (a compressed track needs its
// repair to decode it first).
bool setIsExportable(const SetListing& set, int row, ReportSink& report);
