#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_calls.h"
#include "verify/dat_file.h"
#include "work/collection_report.h"

// Why a fix DAT was not written where it was asked for.
enum class FixDatRefusal {
    kNone,
    kTheDat,  // the name is the DAT that was read (or leads to it)
    kLink,    // the name is a link: the file it leads to is not replaced
    kFolder,  // the name is no regular file but kind's
    kPipe,
    kDevice,
    kSocket,
    kOther,
    kUnwritable,  // a call failed (errorCode; 0 when a write was cut short)
};

struct FixDatOutcome {
    FixDatRefusal refusal;
    uint32_t errorCode;
};

// Whether a fix DAT may be written at path, as writeFixDat finds it before
// it writes: refusal kNone where it may.
FixDatOutcome fixDatPlace(const SystemCalls& system, const std::string& path, const std::string& datRead);

// Writes text as the whole of path: only where nothing stands yet, or a
// regular file that is neither the DAT read (datRead, its path; empty for
// the built-in data) nor a link. A draft is written beside it and flushed,
// renamed into place, and flushed once more under its new name; the file is
// never named before its bytes are on the disk.
FixDatOutcome writeFixDat(const SystemCalls& system, const std::string& path, const std::string& text,
                          const std::string& datRead);

// What became of a fix DAT of a collection's wanted discs: where it was
// written, and each of the DAT's texts that held what XML cannot hold (the
// file has U+FFFD in their place).
struct FixDatWritten {
    FixDatOutcome outcome;
    std::vector<std::string> replaced;
};

// Writes at path, as writeFixDat does, a Logiqx DAT of the discs wanted,
// each disc's game whole as dat gives it; dat null for the built-in data,
// whose entries (builtIn, the ones the discs were told from) are a DAT of
// their own under a header of Trackmend's. onlyMissing says what the discs
// are (no set is them, or no good set) in the comment that heads the file.
FixDatWritten writeWantedDiscs(const SystemCalls& system, const std::string& path, const DatFile* dat,
                               const std::vector<RedumpEntry>& builtIn, const std::vector<const DatDisc*>& wanted,
                               bool onlyMissing, const std::string& datRead);
