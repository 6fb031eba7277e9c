#pragma once

// The name a file is written under beside its place before one rename puts
// it there (kMaxPath bytes): a stop leaves the old file whole and at most this
// draft, which the next write of the same file replaces.
void draftNameOf(const char* name, char* draft);

// The same for a file an export writes: its drafts are marked as an export's,
// so that an export never takes a repair's draft (of the set's own sheet,
// say) for a sign of its own unfinished work.
void exportDraftNameOf(const char* name, char* draft);
