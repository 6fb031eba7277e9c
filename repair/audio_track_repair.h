#pragma once
#include <cstdint>
#include <string>

#include "report/controls.h"
#include "report/report_log.h"

// Brings the WAV file name of folder (ending in the path separator), an
// audio track, to its table size target: checks its
// header, writes a WAV file of CD audio in any other chunk layout again with
// the canonical 44-byte header, finishes a resize of this program's own that
// was stopped, makes a data chunk that does not end the file end it, then
// resizes. Every change of the audio's length (the file's against the target,
// and the fix of the data chunk's end) stays within limitBytes; a larger one
// is refused with the file untouched. Returns whether the file now has its
// size; sets waveFormatError when the file is no WAV file of the canonical
// layout's format. Everything it does is reported; a refusal by the limit
// tells how to allow more in the words of the controls.
// What it needs besides the file: the largest change allowed, whose
// controls allow more, and where the report goes.
struct AudioRepair {
    uint32_t limitBytes;
    Controls controls;
    ReportSink& report;
};

// beyondLimit: set when the limit refused the change.
bool repairAudioTrack(const std::string& folder, const char* name, uint32_t target, const AudioRepair& repair,
                      bool* waveFormatError, bool* beyondLimit);
