#pragma once
#include <cstdint>

#include "core/run_context.h"

// Why a file the work had looked at could not be read through.
enum class ReadFailure : uint8_t {
    kNone,
    kSystem,  // a call failed: the system's code says why
    kHeld,    // another program holds it, so it could not be opened now (the file is not at fault)
    kShrank,  // it ended before the size it was looked at with: it changed while it was read
    kHeaderChanged,  // a WAV file's header is no longer its track's: it changed since it was looked at
};

// What a read that did not come out whole came to: a call that failed, or
// one that moved fewer bytes than asked without an error, which for a read
// is the file's end.
ReadFailure readFailureOf(const Attempt& attempt);
