#pragma once
#include <cstdint>

#include "platform/system_calls.h"
#include "report/report_log.h"

// Whether a data track may be cut although the bytes cut off are not all
// zero: the Windows program never allows it, the command line's --force does.
enum class DataCuts { kRefused, kAllowed };

// Before a data track's file is cut or padded. A WAV file in a data track's
// slot, or a cut that would throw away bytes that are not zero, means the
// files are not in track order or not this title's (another edition, a title
// one row off): changing them would destroy data. The file is opened by the
// caller, still at its start. Returns true when the change may go ahead;
// false after it has reported why not. With kAllowed a cut of bytes that are
// not zero goes ahead all the same.
enum class DataCheck { kMayChange, kCannotRead, kWaveInDataSlot, kCutWouldLoseData };
DataCheck dataTrackMayChange(FileHandle file, uint32_t targetSize, DataCuts cuts, ReportSink& report);
