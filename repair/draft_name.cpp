/*
 * Forms draft names by suffix: "a.wav" becomes "a.wav.partial" or "a.wav.export-partial".
 */
#include "repair/draft_name.h"

#include "core/limits.h"
#include "core/text_format.h"

void draftNameOf(const char* name, char* draft) { formatText(draft, kMaxPath, "%s.partial", name); }

void exportDraftNameOf(const char* name, char* draft) { formatText(draft, kMaxPath, "%s.export-partial", name); }
