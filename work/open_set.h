#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/run_context.h"
#include "disc/cd_audio.h"
#include "identify/folder_identity.h"
#include "platform/folders.h"
#include "work/set_status.h"

// A limit on how far an audio track may be off, in whole seconds of CD
// audio, as the requests take it: in bytes, at most kMostLimitSeconds.
constexpr uint32_t kMostLimitSeconds = 0xFFFFFFFFu / kBytesPerSecond;
constexpr uint32_t limitOfSeconds(uint32_t seconds) { return seconds * kBytesPerSecond; }
// The seconds of CD audio that bytes make.
inline double secondsOfAudio(uint64_t bytes) { return double(bytes) / kBytesPerSecond; }

// What the caller will do with the set it opens.
enum class SetUse {
    kIdentify,  // tell its title: listed, identified and checked, its scan told to no one
    kCheck,     // look at it as it is (check, verify, export)
    kRepair,    // change it: its folder is locked against other runs before it is listed
};

// A set to open: its folder, the title the user named (or none), and how.
struct SetRequest {
    std::string folder;  // ending in the path separator
    int titleRow = -1;   // the title named; -1 to identify it from the files
    // How far an audio track may be off for a title to fit it.
    uint32_t limitBytes = 0;
    SetUse use = SetUse::kCheck;
    // With kRepair, whether the run waits for another run that holds the
    // set (telling kWaitingForAnotherRun), or leaves it, kBusy.
    bool waitForOtherRuns = true;
    // The folder's entries as a walk has just read them, so that it is not
    // read again: taken only where the set is not to change (a locked set is
    // read again under its lock).
    const std::vector<FolderFile>* entries = nullptr;
};

// A set opened: locked where it is to change, listed, identified where no
// title was named, and checked against its title. None yet is an unreadable
// one of no title.
struct OpenedSet {
    // The status, what lies behind it, and each track's check where the set
    // has one file per track of its title.
    SetResult check{SetStatus::kUnreadable, SetFindings{}, {}, 0, false, "", ""};
    int row = -1;  // the title named or identified; -1 where none was
    // The listing (each file's facts as the opening found them: its length,
    // how that was found, what a WAV file holds, why a track does not
    // decode) and, where no title was named, the identification.
    FolderIdentity identity;
    FolderLock lock{kNativeSystemCalls};  // held while the record lives, where the set was opened to change
    uint32_t limitBytes = 0;  // the request's
    // With a title named that the files do not fit, or not at their sizes:
    // the one other title (or group of editions) they fit; -1 for none.
    int otherRow = -1;
    // A path a repair of the set would write that the system calls cannot
    // take; empty where every one fits.
    std::string repairPathTooLong;
    // The WAV track whose size is farthest from its track's, beyond the
    // request's limit (a repair would refuse it); -1 for none. Its size as
    // listed tells: a compressed track's change is known only once it is
    // decoded, and the repair then holds to the limit.
    int farthestBeyondLimit = -1;
    uint64_t farthestChange = 0;  // its change in bytes

    const SetListing& listing() const { return identity.listing; }
    SetListing& listing() { return identity.listing; }
};

// Takes the lock on a set's folder for a run that changes the set: where
// another run holds it, tells so (kWaitingForAnotherRun) and waits for it,
// or, without waiting, leaves it (busy). A folder that cannot be locked at
// all goes unlocked: what cannot be opened will not be listed either.
FolderLock lockSetForChange(const RunContext& run, const char* folder, bool wait, bool* busy);

// Opens the set the request names: its compressed tracks are decoded
// through for their lengths (each once), the set is identified where no
// title was named, and its status decided: unreadable, unknown, ambiguous or
// unfit (one file per track is needed); then what its files hold, before
// their sizes are compared (each WAV file in an audio track's place looked
// at, the reasons told of one that holds no CD audio): undecodable, format;
// then needs-repair (sizes), layout, needs-decoding, or exact. Where the
// caller checks, the scan (the report of its files) is told, then a warning
// for each WAV file in another layout.
OpenedSet openSet(const RunContext& run, const SetRequest& request);

// The opened set checked against the title of row instead, from the facts
// its opening found (nothing is read again), its scan told again.
void checkAgainst(const RunContext& run, OpenedSet* set, int row);
