#pragma once
#include <cstdint>

// Before a data track's file is cut or padded. A WAV file in a data track's
// slot, or a cut that would throw away bytes that are not zero, means the
// files are not in track order or not this title's (another edition, a title
// one row off): changing them would destroy data. Returns true when the change
// may go ahead; false after it has reported why not. allowDataLoss lets a cut
// of bytes that are not zero go ahead all the same.
bool dataTrackMayChange(const char* name, uint32_t targetSize, bool allowDataLoss);
