#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <vector>

#include "catalogue/device_layouts.h"
#include "core/event_record.h"
#include "core/run_context.h"
#include "disc/disc_layout.h"
#include "scan/set_listing.h"

// Whether files of the export's names that exist already may be replaced:
// never, always, or as the job's question answers (asked once, with every
// such path, before anything is written).
enum class ExistingFiles { kKept, kReplaced, kAsked };

// The question: whether the files at paths (of this export's names, there
// already) may be replaced. The window asks its user, a collection's export
// its record.
using ReplaceQuestion = std::function<bool(const std::vector<std::string>& paths)>;

// When an export's files take their names: at once, each flushed to the disk
// before it is named; or when the caller puts them in place (placeDrafts),
// unflushed, so that the files of many sets reach the disk in one flush.
enum class Placing { kNow, kByTheCaller };

// A file written under its draft's name, and the name it is to take.
struct DraftFile {
    std::string draft;
    std::string path;
};

// What an export writes and where: the set of the title of row, which a scan
// found to fit it, laid out as layout has it (with the audio shifted by
// shiftSamples), into folder (ending in the path separator) under name. The
// run hears after every block how far the export of each track is, in
// sectors.
struct ExportJob {
    const SetListing& set;
    const DiscLayout& layout;
    const char* folder;
    const char* name;
    ExistingFiles existing;
    BinFiles files = BinFiles::kOnePerTrack;
    AudioFiles audio = AudioFiles::kBinary;
    int32_t shiftSamples = 0;
    bool catalogLine = false;  // the sheet begins as redump's sheet of the disc does
    Placing placing = Placing::kNow;
    // Names that files of another export of this run are still to take
    // (placed by the caller): they count as files that are there, and are
    // never replaced.
    std::function<bool(const std::string& path)> takenByThisRun = nullptr;
    ReplaceQuestion mayReplace = nullptr;  // with kAsked
    // Where given, the export's first failure, as it was told.
    KeptFault* failure = nullptr;
};

// Writes the set, every file at its table size and exportable as it is (see
// setIsExportable), in redump's BIN/CUE layout into folder (ending in the path
// separator): one BIN file a track named as trackFileNames has it and the
// sheet "NAME.cue"; or, with files kOneForTheDisc, the same sectors one track
// after another in "NAME.bin", the sheet giving each track's INDEX 00 and 01
// in it. Data tracks become Mode 1 sectors of 2352 bytes, audio tracks their
// raw samples (with audio kWave, in a WAV file behind the canonical 44-byte
// header); each pregap (and the lead-in of the three discs that have one)
// lies inside its track's file under INDEX 00. No file that exists is
// replaced unless that is allowed, or an earlier export of the same name was
// stopped before it ended; even then a sheet of that name that names any file
// this export does not write (the set's own sheet, say) is never replaced.
// Every file is written beside its place and renamed into it once all are
// written. Returns the number of failures (0 or 1);
// crcs, where given, takes the CRC-32 of each file as it was written: the
// track files in trackFileNames' order, then the sheet. With placing
// kByTheCaller, nothing is flushed or renamed: toPlace takes the files in
// that order, for placeDrafts.
uint32_t exportBinCue(const RunContext& run, const ExportJob& job, std::vector<uint32_t>* crcs = nullptr,
                      std::vector<DraftFile>* toPlace = nullptr);

// The drafts renamed into their places in order (an export's sheet last, so
// that its draft there says the export was stopped among its renames), the
// names left for a flushWritten to put on the disk. Returns the number of
// failures (0 or 1, told, and kept in failure where given).
uint32_t placeDrafts(const RunContext& run, const std::vector<DraftFile>& files, KeptFault* failure = nullptr);

// Whether every track file of the set is of the kind its slot needs: an ISO
// for a data track, a WAV file for an audio track (what each holds is the
// set's status to say, decided when it was opened). Tells each that is not,
// and keeps the first in failure where given.
bool setIsExportable(const RunContext& run, const SetListing& set, int row, KeptFault* failure = nullptr);
