#pragma once
#include <string>

#include "core/run_context.h"
#include "repair/wave_chunks.h"

// Writes the audio of a WAV file of CD audio in any other layout (chunks
// before or after the data, an extensible format chunk) as a new file beside
// it: the canonical 44-byte header and exactly the audio bytes, flushed, then
// put in the original's place by one rename. A stop at any point leaves the
// original or the new file, and at most the draft, which the next rewrite
// replaces. Checks for free space first. source is the original, opened by
// the caller, who closes it before the rename is tried. Done when the draft
// (a name in folder, which ends in the path separator) is written and
// flushed; otherwise after a failure it has told (the draft is then gone),
// with the system's code of the call that failed where one did.
Attempt writeCanonicalDraft(const RunContext& run, FileHandle source, const WaveLayout& layout,
                            const std::string& folder, const char* draft);

