#pragma once
#include <cstdint>
#include <string>

#include "core/run_context.h"
#include "work/device_export.h"
#include "work/export_record.h"

class ExportBatch;

// One set's export into a collection's folder: the request's outFolder,
// whose record says what earlier runs exported there.
enum class CollectedAs {
    kExported,
    kAlreadyThere,     // the record's files of the set are there, each at its size: nothing written
    kChangedSince,     // one of them has other bytes now: written again only when forced
    kSetChangedSince,  // the set's own files were written since it was exported: again only when forced
    kNameTaken,        // another set's export has that name: never written over
    kExistsAlready,    // files of that name that no record knows are there: replaced only when forced
    kRefused,          // the export refused the set (the outcome's refusal and failure say why)
    kFailed,           // writing failed (the outcome's failure says why)
    kRecordUnwritable  // the record could not be written (errorCode): nothing more is exported
};

struct CollectionExport {
    CollectedAs as;
    DeviceExportOutcome outcome;
    std::string otherSet;  // kNameTaken: whose export has the name
    uint64_t bytes;        // written
    uint32_t errorCode;
    // kExported as drafts into a batch: the set's export ends when the
    // batch puts them in place.
    bool awaitingPlace = false;
};

// Exports the set unless the record shows it exported already, as
// exportForDevice does (request.existing is set here). The record's files
// are what this run would write when each is there at its size, with its
// CRC-32 where its time changed, and the set's files are as they were then. Before the first file
// is written the record marks the export begun; once it has ended, its
// files and sizes; an export stopped between is finished by the next run.
// force writes a changed export again and replaces files no record knows,
// never another set's. With a batch, a BIN/CUE export's files are left as
// drafts in it, the record's mark noted and written when the batch puts
// them in place.
CollectionExport exportToCollection(const RunContext& run, DeviceExportRequest request, ExportRecord* record,
                                    bool force, ExportBatch* batch = nullptr);
