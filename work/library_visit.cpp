#include "work/library_visit.h"

#include "decode/compressed_tracks.h"
#include "platform/errors.h"
#include "scan/track_scan.h"

FolderLock lockSetForChange(const RunContext& run, const char* folder) {
    FolderLock lock(run.system);
    SystemResult taken = lock.take(folder, false);
    if (taken || taken.code != busyErrorCode()) return lock;
    run.tell(event::WaitingForAnotherRun{folder});
    (void)lock.take(folder, true);
    return lock;
}

SetStatus statusOfUnidentified(const FolderIdentity& identity) {
    const SetIdentification& found = identity.identification;
    if (!identity.readable()) return SetStatus::kUnreadable;
    // No fitting group while the kinds are not all known is left as kUnknown, not kUnfit.
    if (identity.listing.namesUneven || (found.fittingGroups == 0 && found.kindsKnown)) return SetStatus::kUnfit;
    if (found.fittingGroups > 1) return SetStatus::kAmbiguous;
    return SetStatus::kUnknown;
}

void visitLibrary(const RunContext& run, const std::string& root, uint32_t limitBytes, SetAccess access,
                  const std::function<void(LibraryVisit& visit)>& visit) {
    walkLibrary(run.system, root, [&](const LibraryFolder& found) {
        if (!found.readable) {
            LibraryVisit unread{found, nullptr, -1, SetStatus::kUnreadable};
            visit(unread);
            return;
        }
        const char* folder = found.path.c_str();
        FolderLock lock(run.system);
        if (access == SetAccess::kChange) lock = lockSetForChange(run, folder);
        // A set to be changed is listed anew, as another run may have altered the folder since the
        // walk read found.entries.
        FolderIdentity identity = identifyListing(
            access == SetAccess::kChange ? listTrackFiles(run, folder, compressedTracks())
                                         : listFoundTracks(run, folder, found.entries, compressedTracks()),
            limitBytes);
        int row = chosenRow(identity);
        // Points to a local: visit must not keep the identity after it returns.
        LibraryVisit set{found, &identity, row, row >= 0 ? SetStatus::kExact : statusOfUnidentified(identity)};
        visit(set);
    });
}
