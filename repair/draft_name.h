#pragma once

// The name a file is written under beside its place before one rename puts
// it there (kMaxPath bytes): a stop leaves the old file whole and at most this
// draft, which the next write of the same file replaces.
void draftNameOf(const char* name, char* draft);
