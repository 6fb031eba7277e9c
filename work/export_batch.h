#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/event_record.h"
#include "core/run_context.h"
#include "export/bin_export.h"
#include "work/collection_export.h"
#include "work/export_record.h"

// The sets of a collection's export written as drafts and not yet in place.
// Their files reach the disk together, with one flush, where a flush of
// each file before its rename waits for the disk some twenty times a set
// (on a virtual machine's disk each wait drains the host's cache). The
// record keeps them begun until they are on the disk: a run stopped at any
// point, even by a loss of power, leaves drafts, or files the record lets
// the next run replace.
class ExportBatch {
public:
    explicit ExportBatch(ExportRecord* record) : record_(record) {}

    // entry (ended, its files as the drafts are) is noted in the record as
    // awaiting its place; drafts are its files in the order to place them.
    void add(ExportRecord::Entry entry, std::vector<DraftFile> drafts);

    // What became of one set put in place: kExported, kFailed (failure says
    // why) or kRecordUnwritable (errorCode).
    struct Placed {
        std::string set;
        CollectedAs as;
        uint32_t errorCode;
        KeptFault failure;
    };
    // The sets named (their folders, each added before) put in place: the
    // record written with them begun, their files renamed into place, all
    // of it flushed at once, then the record written with them ended.
    std::vector<Placed> place(const SystemCalls& system, const std::vector<std::string>& sets);

private:
    struct Pending {
        ExportRecord::Entry entry;
        std::vector<DraftFile> drafts;
    };

    ExportRecord* record_;
    std::mutex lock_;
    std::vector<Pending> pending_;
};
