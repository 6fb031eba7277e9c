#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/run_context.h"
#include "identify/folder_identity.h"
#include "library/library_walk.h"
#include "platform/folders.h"
#include "work/set_work.h"

// Whether a run changes the sets it works on: their folders are then locked
// against other runs before they are listed.
enum class SetAccess { kRead, kChange };

// Takes the lock on a set's folder for a run that changes the set: where
// another run holds it, tells so (kWaitingForAnotherRun) and waits for it.
// A folder that cannot be locked at all goes unlocked: what cannot be
// opened will not be listed either.
FolderLock lockSetForChange(const RunContext& run, const char* folder);

// The status of a set no one title was chosen for: unreadable, unfit (names
// of unequal length, or nothing of its kinds fits), ambiguous (several
// titles fit), or unknown (no title of its count or kinds).
SetStatus statusOfUnidentified(const FolderIdentity& identity);

// What a library run found of one folder.
struct LibraryVisit {
    const LibraryFolder& folder;
    FolderIdentity* identity;  // null for a folder the walk could not read
    int row;                   // the title chosen for the set; -1 where none was
    SetStatus status;          // where no title was chosen, why
};

// Walks root (see walkLibrary): every folder that holds track files is
// listed (with access kChange, locked first and read again under the lock)
// and identified with the limit, and visit hears each as it comes, with
// every folder that could not be read.
void visitLibrary(const RunContext& run, const std::string& root, uint32_t limitBytes, SetAccess access,
                  const std::function<void(LibraryVisit& visit)>& visit);
