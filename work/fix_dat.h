#pragma once
#include <cstdint>
#include <string>

#include "platform/system_calls.h"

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
