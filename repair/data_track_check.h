#pragma once
#include <cstdint>

#include "core/run_context.h"

// Whether a data track may be cut although the bytes cut off are not all
// zero: the Windows program never allows it, the command line's --force does.
enum class DataCuts { kRefused, kAllowed };

// What the look at a data track before its change found.
enum class DataCheck { kMayChange, kCannotRead, kWaveInDataSlot, kCutWouldLoseData };

// Before a data track's file is cut or padded. A WAV file in a data track's
// slot, or a cut that would throw away bytes that are not zero, means the
// files are not in track order or not this title's (another edition, a title
// one row off): changing them would destroy data. The file is opened by the
// caller, still at its start. kMayChange when the change may go ahead;
// otherwise why not, told (with kCannotRead the system's code in errorCode,
// where given). With kAllowed a cut of bytes that are not zero goes ahead
// all the same.
DataCheck dataTrackMayChange(const RunContext& run, FileHandle file, uint32_t targetSize, DataCuts cuts,
                             uint32_t* errorCode = nullptr);
